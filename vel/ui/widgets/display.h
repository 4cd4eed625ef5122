#pragma once
#include "vel/ui/widget.h"

namespace vel::ui {

// A plain dark panel, such as the well behind the meters.
// [main-thread] every operation.
class Display : public Widget {
public:
    explicit Display(Rect bounds) : Widget(bounds) {}

    bool interactive() const override { return false; }
    bool showsParam(uint32_t) const override { return false; }
    void draw(NVGcontext* context) override;
};

} // namespace vel::ui
