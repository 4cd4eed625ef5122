#include "vel/platform/folders.h"

#include <cstdlib>
#include <vector>

#ifdef _WIN32
#include "vel/platform/windows_api.h"
#endif

namespace vel::platform {

namespace {

// Drops trailing separators but keeps a root such as "/" or "C:\".
std::string withoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\') &&
           !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    return path;
}

} // namespace

#ifdef _WIN32

std::optional<std::string> environmentValue(const char* name)
{
    SetLastError(ERROR_SUCCESS);
    DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0)
        return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional<std::string>(std::string());
    // The value may change between the two calls; try again a few times with the new size.
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::vector<char> buffer(size);
        DWORD got = GetEnvironmentVariableA(name, buffer.data(), size);
        if (got == 0)
            return std::nullopt;
        if (got < size)
            return std::string(buffer.data(), got);
        size = got;
    }
    return std::nullopt;
}

std::string userDataFolder() { return {}; }

std::string temporaryFolder()
{
    char buffer[MAX_PATH + 2];
    DWORD got = GetTempPathA(static_cast<DWORD>(sizeof buffer), buffer);
    if (got == 0 || got >= sizeof buffer)
        return {};
    return withoutTrailingSeparator(std::string(buffer, got));
}

#else

std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::string userDataFolder()
{
    // XDG_DATA_HOME counts only as an absolute path; a relative one is to be ignored.
    if (auto xdg = environmentValue("XDG_DATA_HOME"); xdg && !xdg->empty() && (*xdg)[0] == '/')
        return withoutTrailingSeparator(*xdg);
    if (auto home = environmentValue("HOME"); home && !home->empty() && (*home)[0] == '/')
    {
        std::string base = withoutTrailingSeparator(*home);
        if (base == "/")
            base.clear();
        return base + "/.local/share";
    }
    return {};
}

std::string temporaryFolder()
{
    if (auto tmp = environmentValue("TMPDIR"); tmp && !tmp->empty() && (*tmp)[0] == '/')
        return withoutTrailingSeparator(*tmp);
    return "/tmp";
}

#endif

} // namespace vel::platform
