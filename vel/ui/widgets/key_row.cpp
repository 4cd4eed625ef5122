/*
 * Lays out, draws and hit-tests a row of keys whose meaning the subclass supplies through isOn(),
 * activate() and isMarked(). Key widths depend on measured captions, which need a drawing context,
 * so draw() stores the rectangles in keyRects and the pointer code reads them later. Until a draw
 * has produced one rectangle per key, the pointer code falls back to equal widths. Parameter and
 * help lookups follow the last hover point, while a press uses its own point.
 */
#include "vel/ui/widgets/key_row.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"
#include "vel/shell/plugin.h"

#include <nanovg.h>

#include <algorithm>

namespace vel::ui {

namespace {
constexpr float gap = 8.0f;
}

KeyRow::KeyRow(Plugin* plugin, Rect bounds) : Widget(bounds), plugin(plugin) {}

const ParamDef* KeyRow::findParam(uint32_t id) const
{
    if (!plugin)
        return nullptr;
    for (const ParamDef& d : plugin->params().defs())
        if (d.id == id)
            return &d;
    return nullptr;
}

std::vector<Rect> KeyRow::equalWidths() const
{
    const size_t n = keys.size();
    std::vector<Rect> rects;
    if (n == 0)
        return rects;
    // The gaps come off first: three keys in 316 units leave 300, so each is 100 wide.
    const float w = (bounds.w - static_cast<float>(n - 1) * gap) / static_cast<float>(n);
    for (size_t i = 0; i < n; ++i)
        rects.push_back({bounds.x + static_cast<float>(i) * (w + gap), bounds.y, w, bounds.h});
    return rects;
}

// Chooses between the wide style, with the lamp beside the caption, and the compact one, with the
// lamp above it. Compact is taken when the wide widths do not fit; if even the compact ones do
// not, the keys get equal widths and the style stays compact.
std::vector<Rect> KeyRow::layout(NVGcontext* context, bool& compactStyle) const
{
    const size_t n = keys.size();
    std::vector<float> widths;
    float natural = 0.0f, tight = 0.0f;
    for (const Key& key : keys) {
        const float t = captionWidth(context, key.caption);
        widths.push_back(t);
        natural += t + 30.0f;
        tight += std::max(t, 8.0f) + 16.0f;
    }
    const float available = bounds.w - static_cast<float>(n > 0 ? n - 1 : 0) * gap;
    compactStyle = natural > available;
    const float need = compactStyle ? tight : natural;
    if (n == 0 || available < need)
        return equalWidths();
    // Spare room is shared equally. Captions of 40 and 60 in a 200-unit row need 70 + 90 = 160 of
    // the 192 available, so each key gains 16 and they become 86 and 106 wide. These widths must
    // use the same padding as the sums above, or the row would not end at its right edge.
    const float extra = (available - need) / static_cast<float>(n);
    std::vector<Rect> rects;
    float x = bounds.x;
    for (float t : widths) {
        const float w = (compactStyle ? std::max(t, 8.0f) : t + 14.0f) + 16.0f + extra;
        rects.push_back({x, bounds.y, w, bounds.h});
        x += w + gap;
    }
    return rects;
}

size_t KeyRow::keyAt(Point p) const
{
    // A size mismatch means that keys changed since the last draw, or that there was none, so the
    // stored rectangles cannot be indexed by key.
    const std::vector<Rect> rects = keyRects.size() == keys.size() ? keyRects : equalWidths();
    size_t i = 0;
    // The 4 units are half the gap, so each half belongs to the nearer key. Points beyond either
    // end fall to the first or last key. An empty row also yields 0, which is why callers check
    // for keys first.
    while (i + 1 < rects.size() && p.x > rects[i].x + rects[i].w + 4.0f)
        ++i;
    return i;
}

void KeyRow::hover(Point p) { hoverPoint = p; }

bool KeyRow::showsParam(uint32_t id) const
{
    for (const Key& key : keys)
        if (key.param && key.param->id == id)
            return true;
    return false;
}

std::optional<uint32_t> KeyRow::paramAt() const
{
    if (keys.empty())
        return std::nullopt;
    const ParamDef* param = keys[keyAt(hoverPoint)].param;
    if (!param)
        return std::nullopt;
    return param->id;
}

std::optional<Help> KeyRow::help() const
{
    if (keys.empty())
        return std::nullopt;
    const ParamDef* param = keys[keyAt(hoverPoint)].param;
    if (!param)
        return std::nullopt;
    return Help{std::string(param->name), std::string(param->help)};
}

void KeyRow::press(Point p, bool)
{
    if (keys.empty())
        return;
    const size_t i = keyAt(p);
    const std::vector<Rect> rects = keyRects.size() == keys.size() ? keyRects : equalWidths();
    // keyAt() ignores y and assigns the gaps to keys, so this test is what rejects a click between
    // keys or outside the row.
    if (rects[i].contains(p.x, p.y))
        activate(i);
}

void KeyRow::draw(NVGcontext* context)
{
    if (!context)
        return;
    // Also sets the compact member, which the loop below reads to place lamp and caption.
    keyRects = layout(context, compact);
    for (size_t i = 0; i < keys.size(); ++i) {
        const Rect& key = keyRects[i];
        const bool raised = isMarked(i) || (hovered && key.contains(hoverPoint.x, hoverPoint.y));
        const bool on = isOn(i);
        drawKeyBox(context, key, rgbColour(raised ? palette::faceRaised : palette::face));
        const Rect face = faceRect(key);
        const NVGcolor captionColour = rgbColour(raised || on ? palette::primaryText : palette::secondaryText);
        const float centreX = face.x + face.w / 2.0f;
        if (compact) {
            drawLamp(context, centreX, face.y + 0.3f * face.h, on);
            drawCaption(context, centreX, face.y + 0.7f * face.h, keys[i].caption, captionColour,
                        NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE);
        } else {
            const float lampX = face.x + 12.0f;
            const float centreY = face.y + face.h / 2.0f;
            drawLamp(context, lampX, centreY, on);
            const float left = lampX + 10.0f;
            // The caption is centred in the space right of the lamp, not on the whole face.
            const float right = face.x + face.w - 8.0f;
            drawCaption(context, (left + right) / 2.0f, centreY, keys[i].caption, captionColour,
                        NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE);
        }
    }
}

} // namespace vel::ui
