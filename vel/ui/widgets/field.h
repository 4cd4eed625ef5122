#pragma once
#include "vel/ui/widget.h"

#include <string>

namespace vel::ui {

// A numbered section panel with a title; the layout places controls in its content area.
// [main-thread] every operation.
class Field : public Widget {
public:
    Field(Rect bounds, std::string title, int number);

    bool interactive() const override { return false; }
    bool showsParam(uint32_t) const override { return false; }
    void draw(NVGcontext* context) override;

    // The area below the title band.
    Rect contentRect() const { return {bounds.x + 8.0f, bounds.y + 26.0f, bounds.w - 16.0f, bounds.h - 34.0f}; }

    std::string title;
    std::string number;
};

} // namespace vel::ui
