/*
 * Makes an output file appear under its final name only once it is complete. write fills a
 * temporary file beside the target, commit renames it, and the destructor deletes it unless commit
 * succeeded, so the calls belong in that order.
 */
#include "tools/host/pending_file.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace vel::host {
namespace {

std::string randomTag()
{
    static const char kDigits[] = "0123456789abcdef";
    std::string tag;
    try {
        std::random_device device;
        uint32_t bits = device();
        for (int i = 0; i < 8; ++i, bits >>= 4)
            tag.push_back(kDigits[bits & 15]);
    } catch (...) {
        tag = "0";
    }
    return tag;
}

} // namespace

PendingFile::PendingFile(std::string target) : target_(std::move(target))
{
    // A hidden name beside the target, so the rename never crosses file systems.
    std::filesystem::path path(target_);
    std::string name(1, '.');
    // For out/a.wav this gives a name such as out/.a.wav.part-1f3c09ab; the tag keeps two runs
    // with the same target apart.
    name.append(path.filename().string()).append(".part-").append(randomTag());
    temporary_ = (path.parent_path() / name).string();
}

PendingFile::~PendingFile()
{
    if (!committed_) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

bool PendingFile::write(const std::string& bytes, std::string& error)
{
    std::FILE* file = std::fopen(temporary_.c_str(), "wb");
    if (!file) {
        error = "cannot create " + target_;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands before ok so that it runs after a short fwrite too. It also flushes, so a full
    // disk may show up only here.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        error = "cannot write " + target_;
    return ok;
}

bool PendingFile::commit(std::string& error)
{
    std::error_code problem;
    std::filesystem::rename(temporary_, target_, problem);
    if (problem) {
        error = "cannot create " + target_ + ": " + problem.message();
        return false;
    }
    committed_ = true;
    return true;
}

} // namespace vel::host
