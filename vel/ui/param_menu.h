#pragma once
// The context menu of one parameter: the plug-in's own "Reset to" entry, then whatever the host
// adds through its context-menu extension.
#include "vel/ui/input.h"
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

class WidgetHost;

// [main-thread] The right-button release at p: closes any open menu first, then opens the menu
// of the parameter under p, if there is one. True when a menu opened.
bool openParamMenuAt(WidgetHost& host, Plugin& plugin, Point p);

}  // namespace vel::ui
