#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace vel::testing {

std::filesystem::path scratchRoot()
{
    const char* root = std::getenv("VEL_TEST_TMP");
    return root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
}

std::string testFileName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info)
        return "no_test";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

std::filesystem::path scratchFolder(const std::filesystem::path& relative, bool fresh)
{
    const std::filesystem::path folder = scratchRoot() / relative;
    std::error_code ignored;
    if (fresh)
        std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

bool everyoneCanEnter(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::path walked = std::filesystem::absolute(folder, error);
    if (error)
        return false;
    for (;;) {
        struct stat info {};
        if (::stat(walked.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !(info.st_mode & S_IXOTH))
            return false;
        if (walked == walked.root_path())
            return true;
        walked = walked.parent_path();
    }
}

SharedScratch::SharedScratch()
{
    // TMPDIR may itself be private; /tmp is open to all on every Unix.
    std::error_code error;
    std::filesystem::path candidates[] = {std::filesystem::temp_directory_path(error), "/tmp"};
    for (const auto& tmp : candidates) {
        if (tmp.empty() || !everyoneCanEnter(tmp)) {
            why_ += tmp.string() + " is not open to every user; ";
            continue;
        }
        std::string pattern = (tmp / "vel-shared-XXXXXX").string();
        if (!::mkdtemp(pattern.data()) || ::chmod(pattern.c_str(), 0755) != 0) {
            why_ += "no folder could be made in " + tmp.string() + "; ";
            continue;
        }
        path_ = pattern;
        return;
    }
}

SharedScratch::~SharedScratch()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

} // namespace vel::testing
