#pragma once
// The popup menu the widget host owns while it is open: drawn inside the editor, with cascading
// submenus. While open it takes all pointer movement and presses.
#include "vel/ui/input.h"
#include "vel/ui/menu_item.h"

#include <vector>

struct NVGcontext;

namespace vel::ui {

class PopupMenu {
public:
    // The root panel opens at the anchor and is kept inside the editor (width by height).
    PopupMenu(std::vector<MenuItem> items, Point anchor, float editorWidth, float editorHeight);
    ~PopupMenu();

    void draw(NVGcontext* context);  // [main-thread]
    void pointerMove(Point p);      // [main-thread]
    // True when the menu is finished (an item ran or the press fell outside) and is to go.
    bool press(Point p);            // [main-thread]

private:
    struct Panel;
    std::vector<MenuItem> root;
    float width;
    float height;
    std::vector<Panel> panels;
};

}  // namespace vel::ui
