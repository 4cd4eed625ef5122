#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel::ui {

// One entry of a popup menu; a submenu owns its children, so a whole menu is one value that
// can be built anywhere and moved into the popup.
// [main-thread] every operation.
struct MenuItem {
    enum Kind : int32_t { Action = 0, Check = 1, Separator = 2, Title = 3, Submenu = 4 };
    int32_t kind = Action;
    std::string label;            // empty for separators
    bool enabled = true;          // false greys the item and makes it inert; titles are built disabled
    bool checked = false;         // only for Check; the host owns this state
    std::function<void()> action; // may be empty
    std::vector<MenuItem> children;

    static MenuItem makeAction(std::string label, std::function<void()> action, bool enabled = true)
    {
        return {Action, std::move(label), enabled, false, std::move(action), {}};
    }
    static MenuItem makeCheck(std::string label, bool checked, std::function<void()> action, bool enabled = true)
    {
        return {Check, std::move(label), enabled, checked, std::move(action), {}};
    }
    static MenuItem makeSeparator() { return {Separator, {}, true, false, {}, {}}; }
    static MenuItem makeTitle(std::string label) { return {Title, std::move(label), false, false, {}, {}}; }
    static MenuItem makeSubmenu(std::string label, std::vector<MenuItem> children, bool enabled = true)
    {
        return {Submenu, std::move(label), enabled, false, {}, std::move(children)};
    }
};

} // namespace vel::ui
