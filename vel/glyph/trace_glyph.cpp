#include "vel/glyph/trace_glyph.h"

namespace vel::glyph {

void traceGlyph(Glyph glyph, const Rect& box, Pen& pen)
{
    const auto map = [&box](Point p) { return Point{box.x + box.w * p.x, box.y + box.h * p.y}; };
    for (const GlyphCommand& command : glyph) {
        switch (command.kind) {
        case GlyphCommand::Move:
            pen.moveTo(map(command.point));
            break;
        case GlyphCommand::Line:
            pen.lineTo(map(command.point));
            break;
        case GlyphCommand::Quad:
            pen.quadTo(map(command.control1), map(command.point));
            break;
        case GlyphCommand::Cubic:
            pen.cubicTo(map(command.control1), map(command.control2), map(command.point));
            break;
        default:
            break;
        }
    }
}

} // namespace vel::glyph
