#include "vel/ui/widgets/meter.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"

#include <nanovg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vel::ui {

namespace {

constexpr float spanDb = -MeterChannel::floorDb; // 60 dB from the floor to full scale
constexpr float columnWidth = 7.0f;
constexpr float columnPitch = 9.0f;

struct Zone {
    uint32_t lit;
    uint32_t unlit;
};
constexpr Zone zones[3] = {
    {palette::meterGreen, palette::meterGreenUnlit},
    {palette::meterYellow, palette::meterYellowUnlit},
    {palette::meterRed, palette::meterRedUnlit},
};

int zoneOf(float centreDb) { return centreDb < Meter::greenBelowDb ? 0 : (centreDb < Meter::yellowBelowDb ? 1 : 2); }

// How many segments from the bottom a level reaches: any part of a segment's span lights it.
int segmentsUpTo(float db, int n)
{
    const float steps = std::ceil((db - MeterChannel::floorDb) / (spanDb / static_cast<float>(n)));
    return static_cast<int>(std::clamp(steps, 0.0f, static_cast<float>(n)));
}

} // namespace

Meter::Meter(Rect bounds, std::string label, std::atomic<float>* left, std::atomic<float>* right, MeterStyle style)
    : Widget(bounds), label(std::move(label)), style(style)
{
    channel[0].source = left;
    channel[1].source = right;
}

void Meter::tick(double dt)
{
    for (MeterChannel& c : channel)
        c.tick(dt);
}

bool Meter::animating() const { return channel[0].animating() || channel[1].animating(); }

std::optional<Help> Meter::help() const { return Help{label, helpText}; }

std::string Meter::readoutText(float db)
{
    if (!(db > MeterChannel::floorDb))
        return "-inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(db));
    return text;
}

uint32_t Meter::readoutRgb(float db)
{
    if (db > 0.0f)
        return palette::meterOver;
    if (!(db > MeterChannel::floorDb))
        return palette::secondaryText;
    return themeRgb(ThemeRole::ValueText);
}

Meter::Look Meter::look() const
{
    const int n = std::max(style.segments, 1);
    Look l;
    for (int c = 0; c < 2; ++c) {
        l.lit[c] = segmentsUpTo(channel[c].level, n);
        l.held[c] = channel[c].hold > MeterChannel::floorDb ? segmentsUpTo(channel[c].hold, n) - 1 : -1;
    }
    const float readout = std::max(channel[0].hold, channel[1].hold);
    l.readout = readoutText(readout);
    l.readoutRgb = readoutRgb(readout);
    return l;
}

Rect Meter::segmentsBox(int c, int j0, int j1) const
{
    const float S = style.segmentHeight;
    const float bottom = bounds.y + meterTop(style) + stackHeight(style);
    const float x = std::round(bounds.x + bounds.w / 2.0f - 8.0f) + columnPitch * static_cast<float>(c);
    const float top = bottom - static_cast<float>(j1) * (S + 2.0f) - S;
    return {x, top, columnWidth, static_cast<float>(j1 - j0) * (S + 2.0f) + S};
}

Rect Meter::readoutBox() const
{
    const float bottom = bounds.y + meterTop(style) + stackHeight(style);
    const float y = style.compact ? bottom + 13.0f : bounds.y + meterTop(style) - 6.0f;
    // "-59.9" in the 10-pixel mono face is about 30 units wide; a margin each way for its glyphs.
    const float w = std::max(bounds.w, 40.0f);
    return {bounds.x + bounds.w / 2.0f - w / 2.0f, y - 7.0f, w, 14.0f};
}

void Meter::damageLook(Damage& damage, bool) const
{
    if (!everDrawn) {
        damage.add(bounds);
        return;
    }
    const Look now = look();
    const int n = std::max(style.segments, 1);
    for (int c = 0; c < 2; ++c) {
        // Segments from the lower bar top to the higher one change state, and both held ones.
        int low = n, high = -1;
        auto take = [&](int j) {
            if (j < 0 || j >= n)
                return;
            low = std::min(low, j);
            high = std::max(high, j);
        };
        if (now.lit[c] != drawn.lit[c])
            take(std::min(now.lit[c], drawn.lit[c])), take(std::max(now.lit[c], drawn.lit[c]) - 1);
        if (now.held[c] != drawn.held[c])
            take(now.held[c]), take(drawn.held[c]);
        if (high >= low)
            damage.add(segmentsBox(c, low, high));
    }
    if (now.readout != drawn.readout || now.readoutRgb != drawn.readoutRgb)
        damage.add(readoutBox());
}

void Meter::draw(NVGcontext* vg)
{
    if (!vg)
        return;
    const int n = std::max(style.segments, 1);
    const float S = style.segmentHeight;
    const float top = meterTop(style);
    const float bottom = bounds.y + top + stackHeight(style);
    const float left = std::round(bounds.x + bounds.w / 2.0f - 8.0f);

    drawn = look();
    everDrawn = true;
    const int* lit = drawn.lit;
    const int* held = drawn.held;

    // One path per zone and state, whatever the segment count.
    const float perSegment = spanDb / static_cast<float>(n);
    for (int z = 0; z < 3; ++z) {
        for (bool on : {true, false}) {
            nvgBeginPath(vg);
            bool any = false;
            for (int c = 0; c < 2; ++c) {
                const float x = left + columnPitch * static_cast<float>(c);
                for (int j = 0; j < n; ++j) {
                    if (zoneOf((static_cast<float>(j) + 0.5f) * perSegment - spanDb) != z)
                        continue;
                    if ((j < lit[c] || j == held[c]) != on)
                        continue;
                    nvgRect(vg, x, bottom - static_cast<float>(j) * (S + 2.0f) - S, columnWidth, S);
                    any = true;
                }
            }
            if (any) {
                nvgFillColor(vg, rgbColour(on ? zones[z].lit : zones[z].unlit));
                nvgFill(vg);
            }
        }
    }

    const float centreX = bounds.x + bounds.w / 2.0f;
    const float readoutY = style.compact ? bottom + 13.0f : bounds.y + top - 6.0f;
    drawText(vg, centreX, readoutY, drawn.readout, "mono", 10.0f, rgbColour(drawn.readoutRgb),
             NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE, 0.0f);
    if (!style.compact)
        drawCaption(vg, centreX, bottom + 13.0f, label, rgbColour(palette::secondaryText),
                    NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE);
}

} // namespace vel::ui
