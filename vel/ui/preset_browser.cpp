#include "vel/ui/preset_browser.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"
#include "vel/shell/plugin.h"
#include "vel/ui/panel_box.h"
#include "vel/ui/widget_host.h"

#include <nanovg.h>

#include <algorithm>
#include <cmath>

namespace vel::ui {

namespace {

constexpr const char* helpText =
    "A click loads a preset at once, the star beside it makes it a favourite. Search finds names and categories, "
    "the chips show one category or the favourites. The wheel scrolls, Up and Down step through, Escape closes.";

constexpr float starWidth = 24.0f; // the part of a row that a click stars instead of loading

NVGcolor withAlpha(NVGcolor c, float alpha)
{
    c.a = alpha;
    return c;
}

} // namespace

void drawStar(NVGcontext* context, float cx, float cy, NVGcolor colour, bool filled)
{
    constexpr float outer = 5.5f, inner = 2.475f, glow = 11.5f;
    constexpr float pi = 3.14159265358979f;
    if (filled) {
        nvgBeginPath(context);
        nvgCircle(context, cx, cy, glow);
        nvgFillPaint(context, nvgRadialGradient(context, cx, cy, inner, glow, withAlpha(colour, colour.a * 0.45f),
                                                withAlpha(colour, 0.0f)));
        nvgFill(context);
    }
    nvgBeginPath(context);
    for (int k = 0; k < 10; ++k) {
        const float angle = static_cast<float>(k) * pi / 5.0f - pi / 2.0f;
        const float r = k % 2 == 0 ? outer : inner;
        const float x = cx + r * std::cos(angle), y = cy + r * std::sin(angle);
        if (k == 0)
            nvgMoveTo(context, x, y);
        else
            nvgLineTo(context, x, y);
    }
    nvgClosePath(context);
    nvgFillColor(context, filled ? colour : rgbColour(palette::faintText));
    nvgFill(context);
}

PresetBrowser::PresetBrowser(Plugin* plugin, WidgetHost* host, BrowserState* state, Rect bounds)
    : Widget(bounds), plugin(plugin), host(host), state(state)
{}

std::optional<Help> PresetBrowser::help() const
{
    if (!state->open)
        return std::nullopt;
    return Help{"Preset browser", helpText};
}

void PresetBrowser::reloadEntries()
{
    entries = plugin ? plugin->session().browserEntries() : std::vector<PresetEntry>();
}

void PresetBrowser::refresh()
{
    // The folder is read once per opening, so the list holds still while the user looks at it.
    if (state->open && !wasOpen)
        reloadEntries();
    wasOpen = state->open;
}

void PresetBrowser::tick(double) { refresh(); }

std::string_view PresetBrowser::search() const
{
    return textEntry ? std::string_view(textEntry->text) : std::string_view(state->search);
}

BrowserGeometry PresetBrowser::geometry() const { return {bounds, chipsBottomOf(bounds, chips)}; }

std::vector<const PresetEntry*> PresetBrowser::shown() const
{
    return shownEntries(entries, search(), state->category, state->favouritesOnly);
}

std::vector<BrowserRow> PresetBrowser::rows() const
{
    return browserRows(shown(), state->category.empty(), geometry().rowsPerColumn());
}

void PresetBrowser::clampScroll(const std::vector<BrowserRow>& list, const BrowserGeometry& g)
{
    state->scroll = std::clamp(state->scroll, 0, maxScroll(list.size(), g.rowsPerColumn(), g.visibleColumns()));
}

void PresetBrowser::commitEdit(const std::string& text)
{
    state->search = text;
    state->scroll = 0;
}

void PresetBrowser::press(Point p, bool)
{
    refresh();
    const BrowserGeometry g = geometry();
    if (g.searchBox().contains(p.x, p.y)) {
        if (host)
            host->beginTextEntry(this);
        return;
    }
    if (g.closeButton().contains(p.x, p.y)) {
        state->open = false;
        return;
    }
    for (const Chip& chip : chips)
        if (chip.rect.contains(p.x, p.y)) {
            if (chip.favouritesChip)
                state->favouritesOnly = !state->favouritesOnly;
            else
                state->category = chip.value;
            state->scroll = 0;
            return;
        }
    const std::vector<BrowserRow> list = rows();
    clampScroll(list, g);
    for (size_t i = 0; i < list.size(); ++i) {
        const Rect r = g.rowRect(i, state->scroll);
        if (!list[i].entry || !r.contains(p.x, p.y) || !g.rowWhollyInside(r))
            continue;
        const std::string name = list[i].entry->name; // the entries are rebuilt below
        if (p.x < r.x + starWidth) {
            if (plugin) {
                plugin->session().presets().setFavourite(name, !list[i].entry->favourite);
                reloadEntries();
            }
        } else if (plugin) {
            plugin->session().loadPreset(name);
        }
        return;
    }
}

void PresetBrowser::step(int direction)
{
    const BrowserGeometry g = geometry();
    const std::vector<BrowserRow> list = rows();
    const std::optional<size_t> target = steppedRow(list, plugin ? plugin->session().currentPreset() : "", direction);
    if (!target || !plugin)
        return;
    plugin->session().loadPreset(list[*target].entry->name);
    clampScroll(list, g);
    state->scroll = scrollToShow(*target, state->scroll, g.rowsPerColumn(), g.visibleColumns());
}

void PresetBrowser::keyPressed(KeyKind kind)
{
    refresh();
    if (kind == KeyKind::Escape)
        state->open = false;
    else if (kind == KeyKind::Up)
        step(-1);
    else if (kind == KeyKind::Down)
        step(+1);
}

void PresetBrowser::wheel(float delta, bool)
{
    const BrowserGeometry g = geometry();
    const std::vector<BrowserRow> list = rows();
    clampScroll(list, g);
    state->scroll = scrollAfterWheel(state->scroll, delta, list.size(), g.rowsPerColumn(), g.visibleColumns());
}

void PresetBrowser::draw(NVGcontext* context)
{
    if (!state->open) {
        chips.clear();
        return;
    }
    if (!context)
        return;
    drawPanelBox(context, bounds, palette::faintText); // brighter than a menu's, as it covers the editor

    drawChips(context);
    const BrowserGeometry g = geometry();
    const std::vector<BrowserRow> list = rows();
    drawTopLine(context, g, shown().size());

    const Rect divider = g.divider();
    nvgBeginPath(context);
    nvgRect(context, divider.x, divider.y, divider.w, divider.h);
    nvgFillColor(context, rgbColour(palette::track));
    nvgFill(context);

    if (list.empty()) {
        drawCaption(context, bounds.x + bounds.w / 2.0f, g.chipsBottom + 40.0f, "No preset found",
                    rgbColour(palette::secondaryText), NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE);
        return;
    }
    clampScroll(list, g);
    drawRows(context, g, list);
}

void PresetBrowser::drawChips(NVGcontext* context)
{
    chips = layoutChips(bounds, entries, [context](std::string_view text) { return captionWidth(context, text); });
    for (const Chip& chip : chips) {
        if (!chip.favouritesChip) {
            drawButtonBox(context, chip.rect, chipText(chip), chip.value == state->category, hot(chip.rect));
            continue;
        }
        drawKeyBox(context, chip.rect, rgbColour(hot(chip.rect) ? palette::faceRaised : palette::face));
        const Rect face = faceRect(chip.rect);
        const float cy = face.y + face.h / 2.0f;
        drawStar(context, face.x + 17.5f, cy, themeColour(ThemeRole::Accent), state->favouritesOnly);
        const bool lit = state->favouritesOnly || hot(chip.rect);
        drawCaption(context, face.x + 29.0f, cy, chipText(chip),
                    rgbColour(lit ? palette::primaryText : palette::secondaryText), NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE);
    }
}

void PresetBrowser::drawTopLine(NVGcontext* context, const BrowserGeometry& g, size_t shownCount)
{
    const Rect box = g.searchBox();
    const float textX = box.x + 8.0f, cy = box.y + 16.0f;
    roundedRectPath(context, {box.x + 0.5f, box.y + 0.5f, box.w - 1.0f, 31.0f}, 3.0f);
    nvgStrokeWidth(context, 1.0f);
    nvgStrokeColor(context, textEntry ? themeColour(ThemeRole::Accent) : rgbColour(palette::track));
    nvgStroke(context);
    nvgSave(context);
    nvgScissor(context, box.x, box.y, box.w, box.h);
    const std::string_view text = search();
    if (!text.empty() || textEntry)
        drawText(context, textX, cy, text, "mono", 12.0f, themeColour(ThemeRole::ValueText),
                 NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE, 0.0f);
    else
        drawCaption(context, textX, cy, "Search", rgbColour(palette::faintText), NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE);
    if (textEntry) {
        const float advance = textWidth(context, text, "mono", 12.0f, 0.0f);
        nvgBeginPath(context);
        nvgRect(context, textX + advance + 1.0f, cy - 6.0f, 1.0f, 12.0f);
        nvgFillColor(context, themeColour(ThemeRole::Accent));
        nvgFill(context);
    }
    nvgRestore(context);

    drawCaption(context, g.countX(), cy, countText(shownCount), rgbColour(palette::secondaryText),
                NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE);
    drawButtonBox(context, g.closeButton(), "Close", false, hot(g.closeButton()));
}

void PresetBrowser::drawRows(NVGcontext* context, const BrowserGeometry& g, const std::vector<BrowserRow>& list)
{
    const Rect area = g.listArea();
    const std::string_view current = plugin ? std::string_view(plugin->session().currentPreset()) : std::string_view();
    const NVGcolor accent = themeColour(ThemeRole::Accent);
    nvgSave(context);
    nvgScissor(context, area.x, area.y, area.w, area.h);
    for (size_t i = 0; i < list.size(); ++i) {
        const Rect r = g.rowRect(i, state->scroll);
        if (!g.rowDrawn(r))
            continue;
        const float cy = r.y + 12.0f;
        const PresetEntry* entry = list[i].entry;
        if (!entry) {
            drawCaption(context, r.x + 8.0f, cy, list[i].label, rgbColour(palette::secondaryText),
                        NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE);
            continue;
        }
        const bool selected = entry->name == current;
        const bool rowHot = hot(r);
        const bool starHot = rowHot && pointer.x < r.x + starWidth;
        if (selected || rowHot) {
            roundedRectPath(context, r, 3.0f);
            nvgFillColor(context, selected ? withAlpha(accent, 0.16f) : rgbColour(palette::face));
            nvgFill(context);
        }
        drawStar(context, r.x + 12.0f, cy, withAlpha(accent, entry->favourite ? 1.0f : 0.5f),
                 starHot || entry->favourite);
        const NVGcolor nameColour = selected ? themeColour(ThemeRole::ValueText)
                                    : rowHot ? rgbColour(palette::primaryText)
                                             : rgbColour(palette::secondaryText);
        drawText(context, r.x + starWidth, cy, entry->name, "mono", 12.0f, nameColour,
                 NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE, 0.0f);
    }
    nvgRestore(context);
}

} // namespace vel::ui
