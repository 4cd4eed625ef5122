/*
 * Keeps a stack of open menu panels, the root first and each open submenu after its parent, and
 * lays out, draws and hit-tests them. Pointer movement shapes the stack: it cuts it back to the
 * panel under the pointer and pushes a child when an enabled submenu item with children is under
 * it. A new panel has no item rectangles until the next draw measures its text, and hit tests go
 * by those stored rectangles. A press leaves the stack alone, runs at most one action and tells
 * the caller whether the menu is finished.
 */
#include "vel/ui/popup_menu.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"
#include "vel/ui/panel_box.h"

#include <nanovg.h>

#include <algorithm>
#include <functional>

namespace vel::ui {

namespace {

constexpr float panelMargin = 5.0f; // between the box and its items
constexpr float edgeGap = 4.0f;     // what a panel keeps from the editor's edges

// Layout uses this both to add up a panel's height and to place each row, so the two can't
// disagree.
float itemHeight(const MenuItem& item)
{
    switch (item.kind) {
    case MenuItem::Separator:
        return 9.0f;
    case MenuItem::Title:
        return 24.0f;
    default:
        return 26.0f;
    }
}

// One check item indents the labels of the whole panel so they stay in line. Layout and drawPanel
// both ask here, as the measured width must allow for the indent that is drawn.
bool hasCheck(const std::vector<MenuItem>& items)
{
    return std::any_of(items.begin(), items.end(), [](const MenuItem& i) { return i.kind == MenuItem::Check; });
}

} // namespace

PopupMenu::PopupMenu(std::vector<MenuItem> items, Point anchor, float editorWidth, float editorHeight)
    : root(std::move(items)), width(editorWidth), height(editorHeight)
{
    // The panel points into `root`, so that vector must not change while panels exist. Layout
    // doesn't read the root's fallbackLeft; the anchor's x just fills it.
    panels.push_back(Panel{&root, anchor, anchor.x, {}, {}, -1});
}

PopupMenu::~PopupMenu() = default;

Rect PopupMenu::panelRect(size_t panel) const { return panel < panels.size() ? panels[panel].rect : Rect{}; }

Rect PopupMenu::itemRect(size_t panel, size_t item) const
{
    // The second test also covers a panel that has not been drawn yet, whose itemRects is still
    // empty.
    if (panel >= panels.size() || item >= panels[panel].itemRects.size())
        return {};
    return panels[panel].itemRects[item];
}

int PopupMenu::hoveredItem(size_t panel) const { return panel < panels.size() ? panels[panel].hovered : -1; }

void PopupMenu::layout(NVGcontext* vg, Panel& panel, bool isRoot) const
{
    const std::vector<MenuItem>& items = *panel.items;
    const float indent = hasCheck(items) ? 32.0f : 16.0f;
    float w = 150.0f;
    // Both margins first, then the rows: a title, a separator and two actions give 10 + 24 + 9 +
    // 26 + 26 = 95.
    float h = 2.0f * panelMargin;
    for (const MenuItem& item : items) {
        const float label = item.kind == MenuItem::Title ? captionWidth(vg, item.label)
                                                         : textWidth(vg, item.label, "mono", 12.0f, 0.0f);
        w = std::max(w, label + indent + 32.0f);
        h += itemHeight(item);
    }
    // Without room on the right, the root slides left to end at the edge gap, while a submenu
    // flips to its parent's other side. In an editor 800 wide, a 150 wide child of a panel at 552
    // to 702 is anchored at 700; 850 is past 796, so it ends at 554 and starts at 404.
    float x = panel.anchor.x;
    if (x + w > width - edgeGap)
        x = (isRoot ? width - edgeGap : panel.fallbackLeft) - w;
    x = std::max(edgeGap, x);
    // The top limit is applied last and wins: a panel taller than the editor starts at 4 and runs
    // off the bottom.
    const float y = std::max(edgeGap, std::min(panel.anchor.y, height - edgeGap - h));
    panel.rect = {x, y, w, h};

    panel.itemRects.clear();
    float top = y + panelMargin;
    for (const MenuItem& item : items) {
        panel.itemRects.push_back({x + panelMargin, top, w - 2.0f * panelMargin, itemHeight(item)});
        top += itemHeight(item);
    }
}

void PopupMenu::drawPanel(NVGcontext* vg, const Panel& panel) const
{
    const Rect& r = panel.rect;
    drawPanelBox(vg, r);

    const std::vector<MenuItem>& items = *panel.items;
    const bool checks = hasCheck(items);
    // The same 16 or 32 that layout reserved as indent.
    const float textX = r.x + 16.0f + (checks ? 16.0f : 0.0f);
    const float lampX = r.x + 20.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        const Rect& ir = panel.itemRects[i];
        const float cy = ir.y + ir.h / 2.0f;
        const float right = ir.x + ir.w;
        if (item.kind == MenuItem::Separator) {
            nvgBeginPath(vg);
            nvgMoveTo(vg, ir.x + 6.0f, cy);
            nvgLineTo(vg, right - 6.0f, cy);
            nvgStrokeWidth(vg, 1.0f);
            nvgStrokeColor(vg, rgbColour(palette::track));
            nvgStroke(vg);
            continue;
        }
        if (item.kind == MenuItem::Title) {
            drawCaption(vg, textX, cy, item.label, rgbColour(palette::secondaryText),
                        NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE);
            continue;
        }
        // pointerMove records whatever item is under the pointer, disabled ones too, so enabled
        // has to be tested here.
        const bool highlighted = item.enabled && panel.hovered == static_cast<int>(i);
        if (highlighted) {
            nvgBeginPath(vg);
            nvgRect(vg, ir.x, ir.y, ir.w, ir.h);
            nvgFillColor(vg, themeColour(ThemeRole::DimAccent));
            nvgFill(vg);
            nvgBeginPath(vg);
            nvgRect(vg, ir.x, ir.y, 2.0f, ir.h);
            nvgFillColor(vg, themeColour(ThemeRole::Accent));
            nvgFill(vg);
        }
        const NVGcolor labelColour = !item.enabled ? rgbColour(palette::faintText)
                                     : highlighted ? themeColour(ThemeRole::ValueText)
                                                   : rgbColour(palette::primaryText);
        drawText(vg, textX, cy, item.label, "mono", 12.0f, labelColour, NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE, 0.0f);
        if (item.kind == MenuItem::Check)
            drawLamp(vg, lampX, cy, item.checked && item.enabled);
        if (item.kind == MenuItem::Submenu) {
            nvgBeginPath(vg);
            nvgMoveTo(vg, right - 14.0f, cy - 4.0f);
            nvgLineTo(vg, right - 10.0f, cy);
            nvgLineTo(vg, right - 14.0f, cy + 4.0f);
            nvgLineCap(vg, NVG_BUTT);
            nvgStrokeWidth(vg, 1.5f);
            nvgStrokeColor(vg, item.enabled && !highlighted ? rgbColour(palette::secondaryText) : labelColour);
            nvgStroke(vg);
        }
    }
}

void PopupMenu::draw(NVGcontext* vg)
{
    if (!vg)
        return;
    for (size_t k = 0; k < panels.size(); ++k) {
        // Each panel is laid out once, at its first draw. A finished layout is at least 150 wide,
        // so a zero width can only mean a new panel.
        if (panels[k].rect.w == 0.0f)
            layout(vg, panels[k], k == 0);
        drawPanel(vg, panels[k]);
    }
}

int PopupMenu::panelAt(Point p) const
{
    // Searched from the back because later panels are drawn over earlier ones, and a child
    // overlaps its parent.
    for (size_t k = panels.size(); k-- > 0;)
        if (panels[k].rect.contains(p.x, p.y))
            return static_cast<int>(k);
    return -1;
}

int PopupMenu::itemAt(const Panel& panel, Point p)
{
    for (size_t i = 0; i < panel.itemRects.size(); ++i)
        if (panel.itemRects[i].contains(p.x, p.y))
            return static_cast<int>(i);
    return -1;
}

void PopupMenu::pointerMove(Point p)
{
    const int k = panelAt(p);
    if (k < 0) {
        // Outside all panels the submenus stay open, and only the last panel loses its highlight.
        // back() is valid because the constructor pushes the root and the resize below keeps at
        // least one panel.
        panels.back().hovered = -1;
        return;
    }
    Panel& panel = panels[static_cast<size_t>(k)];
    const int i = itemAt(panel, p);
    const bool isLast = static_cast<size_t>(k) + 1 == panels.size();
    // Coming back from a child to the item that opened it is not a no-op: the child and anything
    // above it are dropped, and the child is opened afresh.
    if (i == panel.hovered && isLast)
        return;
    panel.hovered = i;
    const Rect rect = panel.rect;
    // This points into the item tree under `root`, not into the stack, so the item and its
    // children outlast the resize and the push.
    const std::vector<MenuItem>* items = panel.items;
    const float itemTop = i >= 0 ? panel.itemRects[static_cast<size_t>(i)].y : 0.0f;
    panels.resize(static_cast<size_t>(k) + 1); // `panel` may dangle from here on
    if (i < 0)
        return;
    const MenuItem& item = (*items)[static_cast<size_t>(i)];
    // Raising the anchor by the margin puts the child's first row level with this item: a top of
    // 100 gives an anchor of 95 and a first row at 100, unless layout has to move the panel.
    if (item.kind == MenuItem::Submenu && item.enabled && !item.children.empty())
        panels.push_back(
            Panel{&item.children, {rect.x + rect.w - 2.0f, itemTop - panelMargin}, rect.x + 2.0f, {}, {}, -1});
}

bool PopupMenu::press(Point p)
{
    const int k = panelAt(p);
    if (k < 0)
        return true;
    const Panel& panel = panels[static_cast<size_t>(k)];
    const int i = itemAt(panel, p);
    if (i < 0)
        return false;
    const MenuItem& item = (*panel.items)[static_cast<size_t>(i)];
    // Titles, separators, submenus and disabled items swallow the press and keep the menu open, as
    // the panel's margin does.
    if (!item.enabled || (item.kind != MenuItem::Action && item.kind != MenuItem::Check))
        return false;
    // A copy: the action may close the editor's menu, and this item with it.
    const std::function<void()> action = item.action;
    // An item without an action still finishes the menu. After the call no member may be touched,
    // so the result is a constant.
    if (action)
        action();
    return true;
}

} // namespace vel::ui
