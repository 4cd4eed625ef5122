// folders.h on Windows.
#include "vel/platform/folders.h"

#include <vector>

#include "vel/platform/path_names.h"
#include "vel/platform/windows_api.h"

namespace vel::platform {

using detail::withoutTrailingSeparator;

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

} // namespace vel::platform
