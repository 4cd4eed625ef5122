#include "vel/ui/widgets/header.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"
#include "vel/glyph/draw_icon.h"
#include "vel/shell/plugin.h"
#include "vel/ui/credit.h"
#include "vel/ui/widget_host.h"

#include <nanovg.h>

#include <cstdio>

namespace vel::ui {

namespace {

constexpr const char* wordFace = "mono-medium";
constexpr float wordSize = 14.0f;
constexpr float wordSpacing = 2.0f;

std::string_view descriptorText(const Plugin* plugin, const char* clap_plugin_descriptor::*field)
{
    if (!plugin || !plugin->clap()->desc)
        return {};
    const char* text = plugin->clap()->desc->*field;
    return text ? std::string_view(text) : std::string_view();
}

} // namespace

Header::Header(Plugin* plugin, WidgetHost* host, Rect bounds)
    : Widget(bounds), plugin(plugin), host(host), title(titleOf(descriptorText(plugin, &clap_plugin_descriptor::name)))
{}

std::string Header::titleOf(std::string_view name)
{
    if (name.size() > 3 && name.substr(0, 4) == "hox ")
        return std::string(name.substr(4));
    return std::string(name);
}

double Header::nextZoom(double zoom)
{
    for (double step : {0.75, 1.0, 1.5, 2.0})
        if (step > zoom + 0.01)
            return step;
    return 0.75;
}

bool Header::vendorIsAuthor() const { return descriptorText(plugin, &clap_plugin_descriptor::vendor) == authorHandle; }

Rect Header::helpButton() const
{
    return {bounds.x + bounds.w - 112.0f, bounds.y + (bounds.h - 32.0f) / 2.0f, 32.0f, 32.0f};
}

Rect Header::zoomButton() const
{
    return {bounds.x + bounds.w - 72.0f, bounds.y + (bounds.h - 32.0f) / 2.0f, 56.0f, 32.0f};
}

void Header::press(Point p, bool)
{
    const Rect help = helpButton();
    if (p.y < help.y || p.y >= help.y + help.h)
        return;
    if (p.x >= help.x && p.x < help.x + help.w) {
        if (host)
            host->toggleHelp();
        return;
    }
    const Rect zoom = zoomButton();
    if (p.x >= zoom.x && p.x < zoom.x + zoom.w && plugin) {
        if (plugin->session().setZoom(nextZoom(plugin->session().editorSettings().zoom)))
            plugin->notices().markStateDirty(); // the zoom is saved with the state
    }
}

void Header::draw(NVGcontext* context)
{
    if (!context)
        return;
    const float x = bounds.x, y = bounds.y, w = bounds.w, h = bounds.h;
    const float mid = y + h / 2.0f;
    const bool author = vendorIsAuthor();

    nvgBeginPath(context);
    nvgMoveTo(context, x, y + h - 0.5f);
    nvgLineTo(context, x + w, y + h - 0.5f);
    nvgStrokeWidth(context, 1.0f);
    nvgStrokeColor(context, rgbColour(palette::track));
    nvgStroke(context);

    const float titleY = author ? mid : mid - 6.0f;
    float iconWidth = 16.0f;
    if (plugin && !plugin->icon().empty()) {
        glyph::drawIcon(context, plugin->icon(), {x + 16.0f, mid - 12.0f, 24.0f, 24.0f}, themeColour(ThemeRole::Accent),
                        0.5f);
        iconWidth = 24.0f;
    } else {
        drawFallbackMark(context, x + 16.0f, mid - 8.0f, 16.0f);
    }
    const float tx = x + 16.0f + iconWidth + 10.0f;
    const char* brand = author ? "HOX" : "KAVLO";
    drawText(context, tx, titleY, brand, wordFace, wordSize, rgbColour(palette::secondaryText),
             NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE, wordSpacing);
    const float brandWidth = textWidth(context, brand, wordFace, wordSize, wordSpacing);
    drawText(context, tx + brandWidth + 10.0f, titleY, upperCase(title), wordFace, wordSize,
             themeColour(ThemeRole::ValueText), NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE, wordSpacing);
    if (!author)
        drawText(context, tx, mid + 9.0f, upperCase(makerCredit), "mono", 9.0f, rgbColour(palette::secondaryText),
                 NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE, 1.0f);

    const auto raisedAt = [this](const Rect& r) { return hovered && r.contains(hoverPoint.x, hoverPoint.y); };
    const Rect help = helpButton();
    drawButtonBox(context, help, "?", host && host->helpMode(), raisedAt(help));
    const Rect zoom = zoomButton();
    char caption[32];
    std::snprintf(caption, sizeof caption, "%.0f %%", (plugin ? plugin->session().editorSettings().zoom : 1.0) * 100.0);
    drawButtonBox(context, zoom, caption, false, raisedAt(zoom));
}

} // namespace vel::ui
