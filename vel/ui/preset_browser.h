#pragma once
#include "vel/ui/browser_state.h"
#include "vel/ui/preset_list.h"
#include "vel/ui/widget.h"

#include <nanovg.h>

#include <vector>

namespace vel::ui {

class WidgetHost;

// The overlay that lists every preset in columns grouped by category, with a search field,
// one chip per category, a favourites chip and a star on each preset. A click loads a preset
// and leaves the browser open. While open it lies above the editor and takes the keys.
class PresetBrowser : public Widget {
public:
    // [main-thread] state outlives the browser: the editor keeps it across rebuilds.
    PresetBrowser(Plugin* plugin, WidgetHost* host, BrowserState* state, Rect bounds);

    void draw(NVGcontext* context) override;
    void tick(double dt) override;
    bool interactive() const override { return state->open; }
    bool isModal() const override { return state->open; }
    std::optional<Help> help() const override;
    void press(Point p, bool fine) override;
    void wheel(float delta, bool fine) override;
    void hover(Point p) override { pointer = p; }
    void keyPressed(KeyKind kind) override;
    std::string editText() const override { return state->search; }
    void commitEdit(const std::string& text) override;

    // The search in force: the text being typed while the search is typed into.
    std::string_view search() const;
    // The chips' bottom edge as the last draw laid them out; the lowest it can be without chips.
    BrowserGeometry geometry() const;
    std::vector<const PresetEntry*> shown() const;
    std::vector<BrowserRow> rows() const;

    Plugin* plugin;
    WidgetHost* host;
    BrowserState* state;
    std::vector<PresetEntry> entries; // read from the plug-in when the browser opens
    bool wasOpen = false;
    std::vector<Chip> chips; // laid out by each draw, hit by the next press
    Point pointer;

private:
    void refresh();
    void reloadEntries();
    void step(int direction);
    // Keeps the stored scroll within what the current rows can scroll to.
    void clampScroll(const std::vector<BrowserRow>& rows, const BrowserGeometry& g);
    bool hot(const Rect& r) const { return hovered && r.contains(pointer.x, pointer.y); }
    void drawChips(NVGcontext* context);
    void drawTopLine(NVGcontext* context, const BrowserGeometry& g, size_t shownCount);
    void drawRows(NVGcontext* context, const BrowserGeometry& g, const std::vector<BrowserRow>& rows);
};

// The browser's star, centred at (cx, cy): a ten-point outline, filled and glowing when `filled`.
// [main-thread]
void drawStar(NVGcontext* context, float cx, float cy, NVGcolor colour, bool filled);

} // namespace vel::ui
