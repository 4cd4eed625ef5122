#include "vel/ui/preset_bar.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"
#include "vel/shell/plugin.h"
#include "vel/ui/widget_host.h"

#include <nanovg.h>

namespace vel::ui {

namespace {

constexpr float gap = 8.0f;
constexpr float arrowWidth = 28.0f;
// From Save to Mutate, left to right.
constexpr float itemWidths[] = {52.0f, 52.0f, 52.0f, 40.0f, 52.0f, 52.0f, 64.0f};
constexpr const char* captions[] = {"<", ">", "Save", "Undo", "Redo", "", "", "Dice", "Mutate"};

constexpr const char* helpText =
    "The arrows step through the presets, the name opens the browser. Save asks for a name. Undo and Redo go "
    "through every change. A/B switches between two settings to compare, Copy puts the one playing into the other.";
constexpr const char* diceHelp = " Dice makes a new setting, Mutate changes the one playing a little.";

} // namespace

PresetBar::Layout PresetBar::layout(const Rect& bounds, bool randomize)
{
    Layout out;
    const int last = randomize ? Mutate : Copy;
    float right = bounds.x + bounds.w;
    for (int item = last; item >= Save; --item) {
        const float w = itemWidths[item - Save];
        out.items[item] = {right - w, bounds.y, w, 32.0f};
        right -= w + gap;
    }
    const float saveLeft = out.items[Save].x;
    out.items[Previous] = {bounds.x, bounds.y, arrowWidth, 32.0f};
    out.items[Next] = {saveLeft - 36.0f, bounds.y, arrowWidth, 32.0f};
    out.name = {bounds.x + 36.0f, bounds.y, saveLeft - bounds.x - 80.0f, 32.0f};
    return out;
}

std::optional<size_t> PresetBar::stepIndex(const std::vector<std::string>& names, std::string_view current,
                                           int direction)
{
    const auto n = static_cast<int64_t>(names.size());
    if (n == 0)
        return std::nullopt;
    int64_t i = direction > 0 ? -1 : 0;
    for (int64_t k = 0; k < n; ++k)
        if (names[static_cast<size_t>(k)] == current) {
            i = k;
            break;
        }
    return static_cast<size_t>((i + n + direction) % n);
}

PresetBar::PresetBar(Plugin* plugin, WidgetHost* host, bool* browserOpen, Rect bounds)
    : Widget(bounds), plugin(plugin), host(host), browserOpen(browserOpen)
{}

bool PresetBar::randomize() const { return plugin && plugin->canRandomize(); }

PresetBar::Layout PresetBar::layout() const { return layout(bounds, randomize()); }

std::string PresetBar::copyCaption() const { return plugin && plugin->session().onB() ? "B>A" : "A>B"; }

std::optional<Help> PresetBar::help() const
{
    std::string text = helpText;
    if (randomize())
        text += diceHelp;
    return Help{"Presets", std::move(text)};
}

bool PresetBar::editAreaContains(Point p) const { return textEntry && layout().name.contains(p.x, p.y); }

std::string PresetBar::editText() const { return plugin ? plugin->session().currentPreset() : std::string(); }

void PresetBar::commitEdit(const std::string& text)
{
    if (plugin)
        plugin->session().savePreset(text); // a refused name leaves the old one showing
}

void PresetBar::step(int direction)
{
    const std::vector<std::string> names = plugin->session().presetNames();
    if (const std::optional<size_t> index = stepIndex(names, plugin->session().currentPreset(), direction))
        plugin->session().loadPreset(names[*index]);
}

void PresetBar::press(Point p, bool)
{
    if (!plugin)
        return;
    const Layout l = layout();
    const auto in = [&](Item item) { return l.items[item].contains(p.x, p.y); };
    if (in(Previous))
        step(-1);
    else if (in(Next))
        step(+1);
    else if (in(Save)) {
        if (host)
            host->beginTextEntry(this);
    } else if (in(Undo))
        plugin->session().undo();
    else if (in(Redo))
        plugin->session().redo();
    else if (in(AB))
        plugin->session().switchAB();
    else if (in(Copy))
        plugin->session().copyToOther();
    else if (in(Dice)) // empty, so never hit, without randomising
        plugin->session().dice();
    else if (in(Mutate))
        plugin->session().mutate();
    else if (l.name.contains(p.x, p.y) && !textEntry && browserOpen)
        *browserOpen = !*browserOpen;
}

void PresetBar::draw(NVGcontext* context)
{
    if (!context)
        return;
    const Layout l = layout();
    for (Item item : {Previous, Next, Save, Undo, Redo})
        drawButtonBox(context, l.items[item], captions[item], false, hot(l.items[item]));

    const Rect& ab = l.items[AB];
    drawKeyBox(context, ab, rgbColour(hot(ab) ? palette::faceRaised : palette::face));
    const Rect face = faceRect(ab);
    const float cx = face.x + face.w / 2.0f, cy = face.y + face.h / 2.0f;
    const bool onB = plugin && plugin->session().onB();
    const NVGcolor playing = themeColour(ThemeRole::ValueText), resting = rgbColour(palette::secondaryText);
    drawCaption(context, cx - ab.w / 4.0f, cy, "A", onB ? resting : playing, NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE);
    drawCaption(context, cx + ab.w / 4.0f, cy, "B", onB ? playing : resting, NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE);

    drawButtonBox(context, l.items[Copy], copyCaption(), false, hot(l.items[Copy]));
    if (randomize())
        for (Item item : {Dice, Mutate})
            drawButtonBox(context, l.items[item], captions[item], false, hot(l.items[item]));

    drawNameField(context, l.name);
}

void PresetBar::drawNameField(NVGcontext* context, const Rect& field)
{
    const float cy = field.y + 16.0f;
    roundedRectPath(context, field, 3.0f);
    nvgFillColor(context, rgbColour(palette::well));
    nvgFill(context);

    nvgSave(context);
    nvgScissor(context, field.x, field.y, field.w, field.h);
    const bool open = browserOpen && *browserOpen;
    if (textEntry || open) {
        roundedRectPath(context, {field.x + 0.5f, field.y + 0.5f, field.w - 1.0f, 31.0f}, 3.0f);
        nvgStrokeWidth(context, 1.0f);
        nvgStrokeColor(context, textEntry ? themeColour(ThemeRole::Accent) : rgbColour(palette::faintText));
        nvgStroke(context);
    }
    const int align = NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE;
    if (textEntry) {
        const float advance = textWidth(context, textEntry->text, "mono", 12.0f, 0.0f);
        drawText(context, field.x + 8.0f, cy, textEntry->text, "mono", 12.0f, rgbColour(palette::primaryText), align,
                 0.0f);
        nvgBeginPath(context);
        nvgRect(context, field.x + 8.0f + advance + 1.0f, cy - 6.0f, 1.0f, 12.0f);
        nvgFillColor(context, themeColour(ThemeRole::Accent));
        nvgFill(context);
    } else {
        const std::string name = plugin ? plugin->session().currentPreset() : std::string();
        if (name.empty())
            drawText(context, field.x + 8.0f, cy, "No preset", "mono", 12.0f, rgbColour(palette::secondaryText), align,
                     0.0f);
        else
            drawText(context, field.x + 8.0f, cy, name, "mono", 12.0f, themeColour(ThemeRole::ValueText), align, 0.0f);
        // A small triangle: pointing down while the browser is closed, up while it is open.
        const float ax = field.x + field.w - 12.0f, s = open ? -2.0f : 2.0f;
        nvgBeginPath(context);
        nvgMoveTo(context, ax - 4.0f, cy - s);
        nvgLineTo(context, ax + 4.0f, cy - s);
        nvgLineTo(context, ax, cy + s);
        nvgClosePath(context);
        nvgFillColor(context, rgbColour(hot(field) ? palette::primaryText : palette::secondaryText));
        nvgFill(context);
    }
    nvgRestore(context);
}

} // namespace vel::ui
