#pragma once
#include "vel/geom/rect.h"
#include "vel/glyph/glyph_command.h"
#include "vel/glyph/pen.h"

#include <span>

namespace vel::glyph {

// [main-thread] everything below.
// A glyph is a table of commands in the unit square.
using Glyph = std::span<const GlyphCommand>;

// Walks the commands in order, maps every point p to (x + w·p.x, y + h·p.y) of `box` and calls
// the pen; a command of an unknown kind is skipped.
void traceGlyph(Glyph glyph, const Rect& box, Pen& pen);

} // namespace vel::glyph
