#pragma once
#include <string>
#include <string_view>

namespace vel::hosting {

// True for a path that names an LV2 bundle: a folder whose name ends in ".lv2" (with or without
// a slash after it). Apart from lilv, so that a build without it still knows what it refuses.
// [main-thread]
inline bool isLv2Path(const std::string& path)
{
    std::string_view name = path;
    while (!name.empty() && name.back() == '/')
        name.remove_suffix(1);
    return name.size() > 4 && name.substr(name.size() - 4) == ".lv2";
}

} // namespace vel::hosting
