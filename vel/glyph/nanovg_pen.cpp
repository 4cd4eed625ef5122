#include "vel/glyph/nanovg_pen.h"

#include <nanovg.h>

namespace vel::glyph {

void NanoVgPen::moveTo(Point point) { nvgMoveTo(context, point.x, point.y); }

void NanoVgPen::lineTo(Point point) { nvgLineTo(context, point.x, point.y); }

void NanoVgPen::quadTo(Point control, Point point) { nvgQuadTo(context, control.x, control.y, point.x, point.y); }

void NanoVgPen::cubicTo(Point control1, Point control2, Point point)
{
    nvgBezierTo(context, control1.x, control1.y, control2.x, control2.y, point.x, point.y);
}

} // namespace vel::glyph
