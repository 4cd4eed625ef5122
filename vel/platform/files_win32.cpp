// files.h on Windows: the narrow (code page) file API.
#include "vel/platform/files.h"

#include <algorithm>
#include <new>

#include "vel/platform/path_names.h"
#include "vel/platform/windows_api.h"

namespace vel::platform {

using detail::isSeparator;
using detail::temporaryBeside;

bool detail::isSeparator(char c) { return c == '/' || c == '\\'; }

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

namespace {

// A plain file opened for reading (no folder, device or link followed), or INVALID_HANDLE_VALUE.
HANDLE openPlainFile(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kNotPlain))
        return INVALID_HANDLE_VALUE;
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

} // namespace

std::optional<std::string> readPlainFile(const std::string& path, size_t limit)
{
    HANDLE file = openPlainFile(path);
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

std::optional<uint64_t> readablePlainFileSize(const std::string& path)
{
    // Opened as readPlainFile opens it, so a file it refuses is none here either.
    HANDLE file = openPlainFile(path);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<uint64_t> size;
    LARGE_INTEGER bytes{};
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &bytes))
        size = static_cast<uint64_t>(bytes.QuadPart);
    CloseHandle(file);
    return size;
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
            file =
                CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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
        ok =
            ok && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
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
    } catch (const std::bad_alloc&) {}
    FindClose(find);
    return names;
}

} // namespace vel::platform
