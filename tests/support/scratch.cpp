#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

} // namespace vel::testing
