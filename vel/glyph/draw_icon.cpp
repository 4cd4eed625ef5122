#include "vel/glyph/draw_icon.h"

#include "vel/glyph/nanovg_pen.h"

namespace vel::glyph {

void glowStroke(NVGcontext* context, NVGcolor colour, float width, float glow)
{
    if (!context)
        return;
    if (glow > 0.0f) {
        nvgStrokeWidth(context, (8.0f * glow + 1.0f) * width);
        nvgStrokeColor(context, nvgTransRGBAf(colour, 0.07f * glow));
        nvgStroke(context);
        nvgStrokeWidth(context, (3.0f * glow + 1.0f) * width);
        nvgStrokeColor(context, nvgTransRGBAf(colour, 0.2f * glow));
        nvgStroke(context);
    }
    nvgStrokeWidth(context, width);
    nvgStrokeColor(context, colour);
    nvgStroke(context);
}

void drawIcon(NVGcontext* context, Glyph glyph, const Rect& box, NVGcolor colour, float glow)
{
    if (!context)
        return;
    nvgSave(context);
    nvgBeginPath(context);
    NanoVgPen pen(context);
    traceGlyph(glyph, box, pen);
    nvgLineCap(context, NVG_ROUND);
    nvgLineJoin(context, NVG_ROUND);
    glowStroke(context, colour, box.w * 0.08f, glow);
    nvgRestore(context);
}

} // namespace vel::glyph
