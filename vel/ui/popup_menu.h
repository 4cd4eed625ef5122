#pragma once
// The popup menu the widget host owns while it is open: drawn inside the editor, with cascading
// submenus. While open it takes all pointer movement and presses.
#include "vel/geom/rect.h"
#include "vel/ui/input.h"
#include "vel/ui/menu_item.h"

#include <cstddef>
#include <vector>

struct NVGcontext;

namespace vel::ui {

class PopupMenu {
public:
    // The root panel opens at the anchor and is kept inside the editor (width by height).
    PopupMenu(std::vector<MenuItem> items, Point anchor, float editorWidth, float editorHeight);
    ~PopupMenu();

    void draw(NVGcontext* context); // [main-thread]
    void pointerMove(Point p);      // [main-thread]
    // True when the menu is finished (an item ran or the press fell outside) and is to go.
    bool press(Point p); // [main-thread]

    // What is open, root first, for tests and tools. A panel's rectangle is empty until it has
    // been drawn once, since its width comes from measured text.
    size_t panelCount() const { return panels.size(); }
    Rect panelRect(size_t panel) const;
    Rect itemRect(size_t panel, size_t item) const;
    int hoveredItem(size_t panel) const;

private:
    struct Panel {
        const std::vector<MenuItem>* items;
        Point anchor;
        float fallbackLeft; // the left edge it opens against when there is no room to the right
        Rect rect;          // w = 0 until laid out
        std::vector<Rect> itemRects;
        int hovered = -1;
    };

    void layout(NVGcontext* context, Panel& panel, bool isRoot) const;
    void drawPanel(NVGcontext* context, const Panel& panel) const;
    // The topmost panel containing p, or -1; and the item under p in it, -1 in its margin.
    int panelAt(Point p) const;
    static int itemAt(const Panel& panel, Point p);

    std::vector<MenuItem> root;
    float width;
    float height;
    std::vector<Panel> panels;
};

} // namespace vel::ui
