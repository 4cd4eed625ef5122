#include "vel/platform/files.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#ifdef _WIN32
#include "vel/platform/windows_api.h"
#else
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vel::platform {

namespace {

std::atomic<uint32_t> temporaryCounter{0};

bool isSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// A fresh name beside path for the new content. It is short, so that any file name the system
// allows can be replaced (a name near the length limit plus a suffix would pass it), and it
// begins with its only full stop, so no listing of the folder takes it for a preset.
std::string temporaryBeside(const std::string& path, unsigned long processId)
{
    size_t cut = path.size();
    while (cut > 0 && !isSeparator(path[cut - 1]))
        --cut;
    std::string out(path, 0, cut);
    out.append(".new-");
    out.append(std::to_string(processId));
    out.push_back('-');
    out.append(std::to_string(temporaryCounter.fetch_add(1, std::memory_order_relaxed)));
    return out;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

bool windowsDeviceName(std::string_view name)
{
    // Windows takes the part before the first full stop, without trailing spaces, as the device.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    std::string word;
    for (char c : stem)
        word.push_back(upper(c));
    static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view device : kDevices)
        if (word == device)
            return true;
    return word.size() == 4 && (word.compare(0, 3, "COM") == 0 || word.compare(0, 3, "LPT") == 0) &&
           word[3] >= '0' && word[3] <= '9';
}

#ifdef _WIN32

std::string joinPath(std::string_view folder, std::string_view name)
{
    std::string out(folder);
    if (!out.empty() && !isSeparator(out.back()))
        out.push_back('\\');
    out.append(name);
    return out;
}

bool reservedFileName(std::string_view name) { return windowsDeviceName(name); }

namespace {

constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

bool isFolder(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

bool createFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // Skip the root part: a drive ("C:\") or a share ("\\server\share\").
    size_t start = 0;
    if (path.size() >= 2 && path[1] == ':')
        start = 2;
    else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        size_t server = path.find_first_of("/\\", 2);
        start = server == std::string::npos ? path.size() : path.find_first_of("/\\", server + 1);
        if (start == std::string::npos)
            start = path.size();
    }
    for (size_t i = start; i <= path.size(); ++i) {
        if (i < path.size() && !isSeparator(path[i]))
            continue;
        if (i == 0 || isSeparator(path[i - 1]) || (i == 2 && path[1] == ':'))
            continue;
        std::string prefix = path.substr(0, i);
        CreateDirectoryA(prefix.c_str(), nullptr); // an existing folder is no error here
    }
    return isFolder(path);
}

std::optional<std::string> readPlainFile(const std::string& path, size_t limit)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kNotPlain))
        return std::nullopt;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> out;
    if (GetFileType(file) == FILE_TYPE_DISK) {
        try {
            std::string text;
            char buffer[65536];
            DWORD got = 0;
            bool ok = true;
            while (text.size() < limit) {
                DWORD want = static_cast<DWORD>(std::min<size_t>(sizeof buffer, limit - text.size()));
                ok = ReadFile(file, buffer, want, &got, nullptr) != 0;
                if (!ok || got == 0)
                    break;
                text.append(buffer, got);
            }
            if (ok)
                out = std::move(text);
        } catch (const std::bad_alloc&) {
            out.reset();
        }
    }
    CloseHandle(file);
    return out;
}

bool replaceFile(const std::string& path, std::string_view bytes)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotPlain))
        return false;
    try {
        std::string temporary;
        HANDLE file = INVALID_HANDLE_VALUE;
        for (int attempt = 0; attempt < 8 && file == INVALID_HANDLE_VALUE; ++attempt) {
            temporary = temporaryBeside(path, GetCurrentProcessId());
            file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
                return false;
        }
        if (file == INVALID_HANDLE_VALUE)
            return false;
        bool ok = true;
        size_t done = 0;
        while (ok && done < bytes.size()) {
            DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
            DWORD wrote = 0;
            ok = WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) != 0 && wrote > 0;
            done += wrote;
        }
        ok = ok && FlushFileBuffers(file) != 0;
        ok = CloseHandle(file) != 0 && ok;
        ok = ok && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (!ok)
            DeleteFileA(temporary.c_str());
        return ok;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::vector<std::string> listPlainFiles(const std::string& folder)
{
    std::vector<std::string> names;
    if (folder.empty())
        return names;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(joinPath(folder, "*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    try {
        do {
            if (!(entry.dwFileAttributes & kNotPlain))
                names.emplace_back(entry.cFileName);
        } while (FindNextFileA(find, &entry));
    } catch (const std::bad_alloc&) {
    }
    FindClose(find);
    return names;
}

#else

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
                plain = ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISREG(info.st_mode);
            }
            if (plain)
                names.emplace_back(entry->d_name);
        }
    } catch (const std::bad_alloc&) {
    }
    ::closedir(dir);
    return names;
}

#endif

} // namespace vel::platform
