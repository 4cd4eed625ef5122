#include "vel/ui/widgets/knob.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"
#include "vel/shell/plugin.h"

#include <nanovg.h>

#include <algorithm>
#include <cmath>

namespace vel::ui {

namespace {

constexpr float startAngle = 2.3561945f;
constexpr float sweepAngle = 4.712389f;
constexpr float endAngle = 7.0685835f;
constexpr float boxHeight = 20.0f;
constexpr float minBoxWidth = 36.0f;
constexpr float valueSize = 12.0f;

float angleOf(double n) { return startAngle + static_cast<float>(n) * sweepAngle; }

bool isBipolar(const ParamDef& def)
{
    return def.kind == ParamKind::Balance || (def.min < 0.0 && std::fabs(def.max + def.min) < def.max * 1e-9);
}

void strokeArc(NVGcontext* context, float cx, float cy, float radius, float from, float to, float width, NVGcolor c)
{
    nvgBeginPath(context);
    nvgArc(context, cx, cy, radius, from, to, NVG_CW);
    nvgStrokeWidth(context, width);
    nvgLineCap(context, NVG_BUTT);
    nvgStrokeColor(context, c);
    nvgStroke(context);
}

} // namespace

Knob::Knob(Plugin* plugin, uint32_t paramId, Rect bounds, int32_t small, std::string label)
    : Control(plugin, paramId, bounds), small(small), label(std::move(label)), boxWidth(std::min(minBoxWidth, bounds.w))
{}

double Knob::value() const { return plugin && def ? plugin->params().value(def->id) : 0.0; }

std::string Knob::caption() const
{
    if (labelFunction) {
        std::string fromFunction = labelFunction();
        if (!fromFunction.empty())
            return fromFunction;
    }
    if (!label.empty())
        return label;
    return def ? std::string(def->name) : std::string();
}

bool Knob::showsParam(uint32_t id) const { return labelFunction || (def && def->id == id); }

bool Knob::animating() const
{
    // A modulated parameter moves without a change of its stored value; otherwise only a
    // changing caption asks for frames.
    if (const Modulation* routing = plugin ? plugin->modulation() : nullptr;
        routing && def && routing->modulates(def->id))
        return true;
    return labelFunction && caption() != lastLabel;
}

void Knob::press(Point p, bool)
{
    lastPoint = p;
    if (def) {
        plugin->session().beginEdit(def->id);
        gestureOpen = true;
    }
}

void Knob::drag(Point p, bool fine)
{
    const float dy = lastPoint.y - p.y;
    lastPoint = p;
    // A press that was a double click reset the value in a gesture of its own and opened none:
    // moving with it held must not carry the value away from the reset, so it does nothing.
    if (!def || !gestureOpen)
        return;
    const double n = toNormalised(*def, value()) + dy / (fine ? 1400.0 : 220.0);
    plugin->session().performEdit(def->id, fromNormalised(*def, n));
}

void Knob::release()
{
    // The release after a double click closes no gesture: the double click was one of its own.
    if (def && gestureOpen)
        plugin->session().endEdit(def->id);
    gestureOpen = false;
}

void Knob::doubleClick()
{
    if (!def)
        return;
    plugin->session().beginEdit(def->id);
    plugin->session().performEdit(def->id, def->defaultValue);
    plugin->session().endEdit(def->id);
}

void Knob::wheel(float delta, bool fine)
{
    if (!def)
        return;
    plugin->session().beginEdit(def->id);
    const double n = toNormalised(*def, value()) + delta * (fine ? 0.004 : 0.02);
    plugin->session().performEdit(def->id, fromNormalised(*def, n));
    plugin->session().endEdit(def->id);
}

bool Knob::editAreaContains(Point p) const
{
    const float cx = bounds.x + bounds.w / 2.0f;
    const Rect box{std::round(cx - boxWidth / 2.0f), bounds.y + dialSize() + 4.0f, std::round(boxWidth), boxHeight};
    return box.contains(p.x, p.y);
}

std::string Knob::editText() const { return def ? plugin->session().valueText(*def, value()) : std::string(); }

void Knob::commitEdit(const std::string& text)
{
    if (def)
        plugin->session().editFromText(def->id, text);
}

// Payloads are sources of the plug-in's modulation routing; without one, none is taken.
bool Knob::acceptsPayload(const DragPayload& payload) const
{
    const Modulation* routing = plugin ? plugin->modulation() : nullptr;
    return routing && def && routing->accepts(def->id, payload.kind, payload.number);
}

void Knob::dropPayload(const DragPayload& payload)
{
    if (acceptsPayload(payload))
        plugin->modulation()->connect(def->id, payload.kind, payload.number);
}

void Knob::draw(NVGcontext* context)
{
    if (!context || !def)
        return;
    const float d = dialSize();
    const float body = small ? 15.0f : 26.0f;
    const float arcWidth = small ? 3.5f : 5.0f;
    const float pointerWidth = small ? 2.0f : 3.0f;
    const float cx = bounds.x + bounds.w / 2.0f;
    const float cy = bounds.y + d / 2.0f;
    const float radius = d / 2.0f - arcWidth / 2.0f;
    const float ty = bounds.y + d + 4.0f;

    const ParamDef display = plugin->displayDef(*def);
    const double x = value();
    const double n = toNormalised(*def, x);
    const double anchor = isBipolar(display) ? toNormalised(display, 0.0) : 0.0;

    strokeArc(context, cx, cy, radius, startAngle, endAngle, arcWidth, rgbColour(palette::track));
    const float from = angleOf(std::min(n, anchor));
    const float to = angleOf(std::max(n, anchor));
    if (to - from > 0.001f)
        strokeArc(context, cx, cy, radius, from, to, arcWidth,
                  themeColour(hovered || pressed ? ThemeRole::BrightAccent : ThemeRole::Accent));

    nvgBeginPath(context);
    nvgCircle(context, cx, cy, body);
    nvgFillColor(context, rgbColour(palette::face));
    nvgFill(context);

    const float a = angleOf(n);
    nvgBeginPath(context);
    nvgMoveTo(context, cx + std::cos(a) * 0.3f * body, cy + std::sin(a) * 0.3f * body);
    nvgLineTo(context, cx + std::cos(a) * (body - pointerWidth), cy + std::sin(a) * (body - pointerWidth));
    nvgStrokeWidth(context, pointerWidth);
    nvgLineCap(context, NVG_ROUND);
    nvgStrokeColor(context, rgbColour(palette::primaryText));
    nvgStroke(context);

    // The widest of these texts sizes the box, so it keeps its width while the knob turns.
    const std::string current = plugin->session().valueText(*def, x);
    float widest = 0.0f;
    for (const std::string& t :
         {current, plugin->session().valueText(*def, def->min), plugin->session().valueText(*def, def->max),
          plugin->session().valueText(*def, def->defaultValue)})
        widest = std::max(widest, textWidth(context, t, "mono", valueSize, 0.0f));
    boxWidth = std::min(std::max(widest + 16.0f, minBoxWidth), bounds.w);
    const Rect box{std::round(cx - boxWidth / 2.0f), ty, std::round(boxWidth), boxHeight};
    roundedRectPath(context, box, 3.0f);
    nvgFillColor(context, rgbColour(palette::well));
    nvgFill(context);

    if (textEntry)
        drawEntry(context, box);
    else
        drawText(context, box.x + box.w / 2.0f, ty + 10.0f, current, "mono", valueSize,
                 themeColour(pressed ? ThemeRole::BrightAccent : ThemeRole::ValueText),
                 NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE, 0.0f);

    lastLabel = caption();
    drawCaption(context, cx, ty + 24.0f, lastLabel, rgbColour(palette::secondaryText),
                NVG_ALIGN_CENTER | NVG_ALIGN_TOP);
}

void Knob::drawEntry(NVGcontext* context, const Rect& box) const
{
    nvgBeginPath(context);
    nvgRoundedRect(context, box.x + 0.5f, box.y + 0.5f, box.w - 1.0f, box.h - 1.0f, 3.0f);
    nvgStrokeWidth(context, 1.0f);
    nvgStrokeColor(context, themeColour(ThemeRole::Accent));
    nvgStroke(context);

    nvgScissor(context, box.x, box.y, box.w, box.h);
    const std::string& typed = textEntry->text;
    const float tw = textWidth(context, typed, "mono", valueSize, 0.0f);
    const float tx = std::round(box.x + box.w / 2.0f - tw / 2.0f);
    const float ty = std::round(box.y + box.h / 2.0f - 7.0f);
    if (textEntry->replaceOnType && !typed.empty()) {
        nvgBeginPath(context);
        nvgRect(context, tx - 1.0f, ty, tw + 2.0f, 14.0f);
        nvgFillColor(context, themeColour(ThemeRole::DimAccent));
        nvgFill(context);
    }
    drawText(context, tx, box.y + box.h / 2.0f, typed, "mono", valueSize, rgbColour(palette::primaryText),
             NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE, 0.0f);
    nvgBeginPath(context);
    nvgRect(context, tx + tw + 1.0f, ty, 1.0f, 14.0f);
    nvgFillColor(context, themeColour(ThemeRole::Accent));
    nvgFill(context);
    nvgResetScissor(context);
}

} // namespace vel::ui
