#pragma once
#include "vel/glyph/glyph_command.h"

namespace vel::glyph {

// Where a traced glyph goes: points arrive in target units.
// [main-thread] every operation.
class Pen {
public:
    virtual ~Pen() = default;
    virtual void moveTo(Point point) = 0;
    virtual void lineTo(Point point) = 0;
    virtual void quadTo(Point control, Point point) = 0;
    virtual void cubicTo(Point control1, Point control2, Point point) = 0;
};

} // namespace vel::glyph
