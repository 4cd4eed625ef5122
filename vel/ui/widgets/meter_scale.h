#pragma once
// The dB figures beside a meter of the same style: 0 at the top of its segments, 60 at the
// bottom, every 12 dB.
#include "vel/ui/widget.h"
#include "vel/ui/widgets/meter_style.h"

namespace vel::ui {

class MeterScale : public Widget {
public:
    MeterScale(Rect bounds, MeterStyle style) : Widget(bounds), style(style) {}

    void draw(NVGcontext* context) override; // [main-thread]
    bool interactive() const override { return false; }
    bool showsParam(uint32_t) const override { return false; }

    // Where the figure of a mark (in dB, 0 down to -60) is centred vertically.
    float markY(float db) const;

    MeterStyle style;
};

} // namespace vel::ui
