// files.h on POSIX systems.
#include "vel/platform/files.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "vel/platform/path_names.h"

namespace vel::platform {

using detail::temporaryBeside;

bool detail::isSeparator(char c) { return c == '/'; }

std::string joinPath(std::string_view folder, std::string_view name)
{
    std::string out(folder);
    if (!out.empty() && out.back() != '/')
        out.push_back('/');
    out.append(name);
    return out;
}

bool reservedFileName(std::string_view name)
{
    (void)name;
    return false;
}

namespace {

bool isFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Writes every byte, going on after interruptions and partial writes.
bool writeAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Makes a rename in folder last through a power cut; a failure changes nothing that matters.
void syncFolder(const std::string& file)
{
    size_t cut = file.find_last_of('/');
    std::string folder = cut == std::string::npos ? "." : (cut == 0 ? "/" : file.substr(0, cut));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool createFolders(const std::string& path)
{
    if (path.empty())
        return false;
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        if (path[i - 1] == '/')
            continue;
        std::string prefix = path.substr(0, i);
        ::mkdir(prefix.c_str(), 0777); // an existing folder is no error here
    }
    return isFolder(path);
}

std::optional<std::string> readPlainFile(const std::string& path, size_t limit)
{
    // No following of links, and no blocking on a pipe: only a plain file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> out;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        try {
            std::string text;
            char buffer[65536];
            for (;;) {
                if (text.size() >= limit) {
                    out = std::move(text);
                    break;
                }
                ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - text.size()));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    break;
                if (got == 0) {
                    out = std::move(text);
                    break;
                }
                text.append(buffer, static_cast<size_t>(got));
            }
        } catch (const std::bad_alloc&) {
            out.reset();
        }
    }
    ::close(fd);
    return out;
}

std::optional<uint64_t> readablePlainFileSize(const std::string& path)
{
    // Opened as readPlainFile opens it, so a file it refuses is none here either.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<uint64_t> size;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        size = static_cast<uint64_t>(info.st_size);
    ::close(fd);
    return size;
}

bool replaceFile(const std::string& path, std::string_view bytes)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return false;
    try {
        std::string temporary;
        int fd = -1;
        for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
            temporary = temporaryBeside(path, static_cast<unsigned long>(::getpid()));
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                return false;
        }
        if (fd < 0)
            return false;
        bool ok = writeAll(fd, bytes);
        ok = ok && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
        if (!ok) {
            ::unlink(temporary.c_str());
            return false;
        }
        syncFolder(path);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::vector<std::string> listPlainFiles(const std::string& folder)
{
    std::vector<std::string> names;
    if (folder.empty())
        return names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    try {
        while (dirent* entry = ::readdir(dir)) {
            bool plain = entry->d_type == DT_REG;
            if (entry->d_type == DT_UNKNOWN) {
                // Some file systems leave the type open; a file gone by now is passed over.
                struct stat info;
                plain =
                    ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
            }
            if (plain)
                names.emplace_back(entry->d_name);
        }
    } catch (const std::bad_alloc&) {}
    ::closedir(dir);
    return names;
}

} // namespace vel::platform
