#pragma once
// The context menu of one parameter: the plug-in's own "Reset to" entry, then whatever the host
// adds through its context-menu extension.
#include "vel/ui/menu_item.h"

#include <cstdint>
#include <vector>

namespace vel {
class Plugin;
}

namespace vel::ui {

// [main-thread] Empty for an id that names no parameter. The host's items run the host's perform
// with their action id; the reset item is one gesture to the default value.
std::vector<MenuItem> paramMenu(Plugin& plugin, uint32_t id);

} // namespace vel::ui
