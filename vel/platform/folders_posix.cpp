// folders.h on POSIX systems.
#include "vel/platform/folders.h"

#include <cstdlib>

#include "vel/platform/path_names.h"

namespace vel::platform {

using detail::withoutTrailingSeparator;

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
    if (auto home = environmentValue("HOME"); home && !home->empty() && (*home)[0] == '/') {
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

} // namespace vel::platform
