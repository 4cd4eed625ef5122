#include "vel/ui/help_panel.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"
#include "vel/ui/panel_box.h"
#include "vel/ui/widget_host.h"

#include <nanovg.h>

#include <algorithm>
#include <string>

namespace vel::ui {

namespace {

constexpr float bodyTop = 31.0f; // below the title row
constexpr float hintGap = 10.0f;

struct Content {
    std::optional<Rect> target;
    std::string title;
    std::string text;
};

Content contentOf(const WidgetHost& host)
{
    if (host.helpTarget())
        if (auto help = host.helpTarget()->help())
            return {host.helpTarget()->bounds, std::move(help->first), std::move(help->second)};
    return {std::nullopt, host.defaultTitle(), host.defaultText()};
}

void setBodyFont(NVGcontext* vg)
{
    nvgFontFace(vg, "text");
    nvgFontSize(vg, 13.0f);
    nvgTextLineHeight(vg, 1.4f);
    nvgTextLetterSpacing(vg, 0.0f);
    nvgTextAlign(vg, NVG_ALIGN_LEFT | NVG_ALIGN_TOP);
}

float wrappedHeight(NVGcontext* vg, const std::string& text)
{
    if (text.empty())
        return 0.0f;
    setBodyFont(vg);
    float b[4] = {};
    nvgTextBoxBounds(vg, 0.0f, 0.0f, help_panel::wrapWidth, text.data(), text.data() + text.size(), b);
    return b[3] - b[1];
}

struct Layout {
    Content content;
    float body = 0.0f;
    Rect box;
};

Layout layoutOf(NVGcontext* vg, const WidgetHost& host)
{
    Layout l{contentOf(host), 0.0f, {}};
    l.body = wrappedHeight(vg, l.content.text);
    const float hint = l.content.target ? 0.0f : wrappedHeight(vg, help_panel::hint) + hintGap;
    l.box = helpPanelRect(host.width(), host.height(), l.body + 43.0f + hint, l.content.target);
    return l;
}

void drawWrapped(NVGcontext* vg, float x, float y, const std::string& text, uint32_t rgb)
{
    if (text.empty())
        return;
    setBodyFont(vg);
    nvgFillColor(vg, rgbColour(rgb));
    nvgTextBox(vg, x, y, help_panel::wrapWidth, text.data(), text.data() + text.size());
}

} // namespace

Rect helpPanelRect(float W, float H, float P, const std::optional<Rect>& target)
{
    float x = (W - help_panel::width) / 2.0f;
    float y = 64.0f;
    if (target) {
        x = target->x + target->w / 2.0f - help_panel::width / 2.0f;
        y = target->y + target->h + 10.0f;
        if (y + P > H - 8.0f)
            y = target->y - 10.0f - P;
    }
    const float right = W - 8.0f - help_panel::width;
    x = x > right ? right : (x < 8.0f ? 8.0f : x);
    // Below the header when it fits, but the bottom edge wins: a panel taller than the room
    // keeps its end in view, 8 above the editor's bottom, wherever the target put it first.
    y = std::min(std::max(y, 56.0f), H - 8.0f - P);
    return {x, y, help_panel::width, P};
}

Rect helpPanelBox(NVGcontext* vg, const WidgetHost& host)
{
    if (!vg || !host.helpMode())
        return {};
    return layoutOf(vg, host).box;
}

void drawHelpPanel(NVGcontext* vg, const WidgetHost& host)
{
    if (!vg || !host.helpMode())
        return;
    const float W = host.width();
    const float H = host.height();

    // Dim everything below the header.
    nvgBeginPath(vg);
    nvgRect(vg, 0.0f, help_panel::headerBand, W, H - help_panel::headerBand);
    NVGcolor dim = rgbColour(palette::well);
    dim.a = 0.62f;
    nvgFillColor(vg, dim);
    nvgFill(vg);

    // Outline what can be explained, the target more strongly.
    for (const auto& widget : host.widgets()) {
        if (!widget->help())
            continue;
        const bool isTarget = widget.get() == host.helpTarget();
        const float s = isTarget ? 2.0f : 1.0f;
        const float grow = 3.0f + s / 2.0f;
        const Rect& b = widget->bounds;
        roundedRectPath(vg, {b.x - grow, b.y - grow, b.w + 2.0f * grow, b.h + 2.0f * grow}, 4.0f);
        NVGcolor colour = themeColour(isTarget ? ThemeRole::BrightAccent : ThemeRole::Accent);
        if (!isTarget)
            colour.a = 0.55f;
        nvgStrokeWidth(vg, s);
        nvgStrokeColor(vg, colour);
        nvgStroke(vg);
    }

    const Layout l = layoutOf(vg, host);
    const Rect& r = l.box;
    drawPanelBox(vg, r);

    const float left = r.x + help_panel::margin;
    const float rowTop = r.y + help_panel::margin;
    const int topLeft = NVG_ALIGN_LEFT | NVG_ALIGN_TOP;
    drawCaption(vg, left, rowTop, l.content.title, themeColour(ThemeRole::ValueText), topLeft);
    if (!l.content.target) {
        const NVGcolor grey = rgbColour(palette::secondaryText);
        if (!host.version().empty())
            drawCaption(vg, left + captionWidth(vg, l.content.title) + 8.0f, rowTop, host.version(), grey, topLeft);
        if (!host.credit().empty())
            drawCaption(vg, r.x + r.w - help_panel::margin, rowTop, host.credit(), grey,
                        NVG_ALIGN_RIGHT | NVG_ALIGN_TOP);
    }
    drawWrapped(vg, left, r.y + bodyTop, l.content.text, palette::primaryText);
    if (!l.content.target)
        drawWrapped(vg, left, r.y + bodyTop + l.body + hintGap, help_panel::hint, palette::secondaryText);
}

} // namespace vel::ui
