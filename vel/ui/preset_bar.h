#pragma once
#include "vel/ui/widget.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::ui {

class WidgetHost;

// The strip at the top of the editor that works the whole setting: arrows that step through
// the presets, the name of the one playing (a click opens the browser), Save, Undo, Redo, the
// A/B switch, the copy between the slots, and Dice and Mutate for plug-ins that randomise.
// Everything it shows is read from the plug-in at each draw.
class PresetBar : public Widget {
public:
    enum Item { Previous, Next, Save, Undo, Redo, AB, Copy, Dice, Mutate, ItemCount };

    struct Layout {
        std::array<Rect, ItemCount> items{}; // an item that does not exist is (0, 0, 0, 0)
        Rect name;
    };
    // The items from the right edge leftwards; the name field takes what is left.
    static Layout layout(const Rect& bounds, bool randomize);

    // The index in names that stepping by direction (+1 or -1) loads, wrapping at both ends;
    // from a name not in the list the next arrow goes to the first and the previous to the last.
    static std::optional<size_t> stepIndex(const std::vector<std::string>& names, std::string_view current,
                                           int direction);

    // [main-thread] browserOpen is the browser's open flag, which the name field toggles.
    PresetBar(Plugin* plugin, WidgetHost* host, bool* browserOpen, Rect bounds);

    void draw(NVGcontext* context) override;
    std::optional<Help> help() const override;
    void press(Point p, bool fine) override;
    void hover(Point p) override { pointer = p; }
    bool editAreaContains(Point p) const override;
    std::string editText() const override;
    void commitEdit(const std::string& text) override;

    Layout layout() const;
    std::string copyCaption() const;

    Plugin* plugin;
    WidgetHost* host;
    bool* browserOpen;
    Point pointer;

private:
    bool randomize() const;
    bool hot(const Rect& r) const { return hovered && r.contains(pointer.x, pointer.y); }
    void step(int direction);
    void drawNameField(NVGcontext* context, const Rect& field);
};

} // namespace vel::ui
