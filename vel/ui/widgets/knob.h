#pragma once
#include "vel/ui/widget.h"

#include <functional>
#include <string>

namespace vel::ui {

// The rotary control: a 270-degree arc with a pointer, the value text in a box under the dial
// and a caption under the box. Dragged vertically, nudged with the wheel, reset by a double
// click on the dial, typed into after a double click on the value box.
// [main-thread] every operation.
class Knob : public Control {
public:
    // An empty label shows the parameter's name.
    Knob(Plugin* plugin, uint32_t paramId, Rect bounds, int32_t small, std::string label = {});

    // Dial, gap, value box, gap, caption, gap: 123 for a large knob, 91 for a small one.
    static constexpr float height(bool small) { return (small ? 48.0f : 80.0f) + 4 + 20 + 4 + 11 + 4; }

    void draw(NVGcontext* context) override;
    bool animating() const override;
    // Its own value, and whatever the caption function reads.
    bool showsParam(uint32_t id) const override;
    void press(Point p, bool fine) override;
    void drag(Point p, bool fine) override;
    void release() override;
    void doubleClick() override;
    void wheel(float delta, bool fine) override;
    bool editAreaContains(Point p) const override;
    std::string editText() const override;
    void commitEdit(const std::string& text) override;
    bool acceptsPayload(const DragPayload& payload) const override;
    void dropPayload(const DragPayload& payload) override;

    std::string caption() const;
    float dialSize() const { return small ? 48.0f : 80.0f; }

    int32_t small;
    std::string label;
    std::function<std::string()> labelFunction;
    std::string lastLabel;
    Point lastPoint;
    float boxWidth;

private:
    bool gestureOpen = false; // a press began an edit that the release must end

    double value() const;
    void drawEntry(NVGcontext* context, const Rect& box) const;
};

} // namespace vel::ui
