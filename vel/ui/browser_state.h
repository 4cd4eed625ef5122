#pragma once
#include <cstdint>
#include <string>

namespace vel::ui {

// What the preset browser shows, kept by the editor rather than by the browser widget, so the
// search and the filters survive a rebuild of the widgets. The preset bar toggles `open`.
// [main-thread] every operation.
struct BrowserState {
    bool open = false;
    std::string search;   // the committed search text
    std::string category; // empty: every category
    bool favouritesOnly = false;
    int32_t scroll = 0; // the first visible column
};

} // namespace vel::ui
