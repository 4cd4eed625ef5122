#pragma once
#include <string_view>

namespace vel::ui {

// The maker's line under the product name and in the help panel, for every plug-in that is
// not published under the author's own handle.
inline constexpr std::string_view makerCredit = "Made by hox";
inline constexpr std::string_view authorHandle = "hox";

} // namespace vel::ui
