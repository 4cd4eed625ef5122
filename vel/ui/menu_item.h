#pragma once
// One entry of a context menu. Lists of items are plain vectors owned by their parent, so a
// whole menu is one value that can be built anywhere and moved into the popup.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel::ui {

enum class MenuItemKind : int32_t { Action = 0, Check = 1, Separator = 2, Title = 3, Submenu = 4 };

struct MenuItem {
    MenuItemKind kind = MenuItemKind::Action;
    std::string label;                // empty for separators
    bool enabled = true;              // false greys the item and makes it inert; titles are built disabled
    bool checked = false;             // only for check items; the host owns this state
    std::function<void()> action;     // run when an enabled action or check item is chosen; may be empty
    std::vector<MenuItem> children;   // the items of a submenu

    static MenuItem makeAction(std::string label, std::function<void()> action, bool enabled = true)
    {
        return {MenuItemKind::Action, std::move(label), enabled, false, std::move(action), {}};
    }
    static MenuItem makeCheck(std::string label, bool checked, std::function<void()> action, bool enabled = true)
    {
        return {MenuItemKind::Check, std::move(label), enabled, checked, std::move(action), {}};
    }
    static MenuItem makeSeparator() { return {MenuItemKind::Separator, {}, true, false, {}, {}}; }
    static MenuItem makeTitle(std::string label) { return {MenuItemKind::Title, std::move(label), false, false, {}, {}}; }
    static MenuItem makeSubmenu(std::string label, std::vector<MenuItem> children, bool enabled = true)
    {
        return {MenuItemKind::Submenu, std::move(label), enabled, false, {}, std::move(children)};
    }
};

}  // namespace vel::ui
