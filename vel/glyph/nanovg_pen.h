#pragma once
// Internal to the glyph module: traces into the current NanoVG path.
#include "vel/glyph/pen.h"

struct NVGcontext;

namespace vel::glyph {

// [main-thread] every operation.
class NanoVgPen final : public Pen {
public:
    explicit NanoVgPen(NVGcontext* context) : context(context) {}
    void moveTo(Point point) override;
    void lineTo(Point point) override;
    void quadTo(Point control, Point point) override;
    void cubicTo(Point control1, Point control2, Point point) override;

private:
    NVGcontext* context;
};

} // namespace vel::glyph
