#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vel::ui {

// One entry of a popup menu; a submenu owns its children.
struct MenuItem {
    enum Kind : int32_t { Action = 0, Check = 1, Separator = 2, Title = 3, Submenu = 4 };
    int32_t kind = Action;
    std::string label;  // empty for separators
    bool enabled = true;
    bool checked = false;  // only for Check
    std::function<void()> action;  // may be empty
    std::vector<MenuItem> children;
};

}  // namespace vel::ui
