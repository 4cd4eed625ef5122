// Frames repainted only where something changed, over the kept frame, against the same
// sequence painted whole on every frame: meters moving (their readouts alone too), hovers, a
// knob dragged, a value set by the host, a switch set by the host that changes another value's
// caption, a menu opened and closed, help on and off, a zoom change. Every frame must match to
// the byte.
#include "tests/gfx/headless_canvas.h"
#include "tests/ui/ivra_editor.h"
#include "vel/ui/widgets/knob.h"

#include <nanovg.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace vel::ui {
namespace {

using test::HeadlessCanvas;
using test::IvraEditor;

// Room for the largest zoom of the sequence; a frame lies in the canvas's bottom-left corner,
// where the GL origin is.
constexpr double kLargestZoom = 1.5;

struct Side {
    explicit Side(bool damage) { editor.view->damageDrawing = damage; }
    IvraEditor editor;
    HeadlessCanvas canvas;
    void frame(double dt)
    {
        canvas.bind();
        editor.view->drawFrame(canvas.context(), dt);
        canvas.readBack();
    }
    // The rows and columns of the frame at the editor's zoom, top down.
    std::vector<uint8_t> shown() const
    {
        const int w = editor.view->pixelWidth(), h = editor.view->pixelHeight();
        std::vector<uint8_t> out;
        for (int y = canvas.height() - h; y < canvas.height(); ++y) {
            const auto row = canvas.pixels().begin() + static_cast<long>(y) * canvas.width() * 4;
            out.insert(out.end(), row, row + static_cast<long>(w) * 4);
        }
        return out;
    }
};

Point centreOf(const Side& side, uint32_t paramId)
{
    for (const auto& w : side.editor.view->host.widgets())
        if (dynamic_cast<const Knob*>(w.get()) && w->paramAt() == std::optional<uint32_t>(paramId))
            return {w->bounds.x + w->bounds.w / 2.0f, w->bounds.y + w->bounds.w / 2.0f};
    ADD_FAILURE() << "no knob for " << paramId;
    return {};
}

TEST(DamagePixels, RepaintedFramesMatchFramesPaintedWhole)
{
    Side damaged(true), whole(false);
    const int w = static_cast<int>(std::lround(656 * kLargestZoom)), h = static_cast<int>(std::lround(360 * kLargestZoom));
    if (!damaged.canvas.create(w, h) || !whole.canvas.create(w, h))
        GTEST_SKIP() << "no headless OpenGL context here";

    const Point gain = centreOf(damaged, hox::kGain);
    using Step = std::function<void(Side&)>;
    const auto feed = [](std::vector<Input> inputs) { return Step([inputs](Side& s) { s.editor.run(inputs); }); };
    const auto peaks = [](float in, float out) {
        return Step([in, out](Side& s) {
            s.editor.ivra->peaks().inPeakL = in;
            s.editor.ivra->peaks().inPeakR = in * 0.5f;
            s.editor.ivra->peaks().outPeakL = out;
            s.editor.ivra->peaks().outPeakR = out * 0.7f;
        });
    };
    const Step nothing = [](Side&) {};
    struct Named {
        std::string name;
        Step step;
        bool changes; // the frame must differ from the one before
        double dt = 1.0 / 60.0;
    };
    std::vector<Named> steps = {
        {"first frame", nothing, true},
        {"meters rise", peaks(0.5f, 0.9f), true},
        {"meters rise further", peaks(0.9f, 1.2f), true},
        // Inside the top segment: only the readouts change.
        {"a louder peak inside the top segment", peaks(0.92f, 1.25f), true},
        {"meters hold", nothing, false},
        {"meters fall", nothing, true, 1.5},
        {"meters at rest", nothing, true, 10.0},
        {"idle", nothing, false},
        {"hover the gain knob", feed({move(gain.x, gain.y)}), false},
        {"hover elsewhere", feed({move(300.0f, 200.0f)}), false},
        // Keys and header buttons rise under the pointer: a hover repaints only them.
        {"hover a mono key", feed({move(453.0f, 112.0f)}), true},
        {"hover the next key of the row", feed({move(500.0f, 112.0f)}), true},
        {"hover the zoom button", feed({move(612.0f, 23.0f)}), true},
        {"hover the help button, meters moving",
         [&](Side& s) {
             peaks(0.7f, 0.8f)(s);
             s.editor.run({move(560.0f, 23.0f)});
         },
         true},
        {"hover nothing", feed({move(300.0f, 200.0f)}), true},
        {"press the knob", feed({move(gain.x, gain.y), press(gain.x, gain.y)}), false},
        {"drag the knob", feed({move(gain.x, gain.y - 30.0f)}), true},
        {"drag on, meters moving",
         [&](Side& s) {
             peaks(0.6f, 0.8f)(s);
             s.editor.run({move(gain.x, gain.y - 60.0f)});
         },
         true},
        {"release", feed({release()}), false},
        {"hover elsewhere, meters moving",
         [&](Side& s) {
             peaks(0.9f, 0.95f)(s);
             s.editor.run({move(500.0f, 100.0f)});
         },
         true},
        {"the host sets the gain", [](Side& s) { s.editor.ivra->params().set(hox::kGain, -12.0); }, true},
        // The cap changes what Gain's caption says, not Gain's value.
        {"the host switches 0 dB Max on", [](Side& s) { s.editor.ivra->params().set(hox::kGainCap, 1.0); }, true},
        {"the host sets mono, meters moving",
         [&](Side& s) {
             peaks(1.0f, 1.1f)(s);
             s.editor.ivra->params().set(hox::kMono, 1.0);
         },
         true},
        {"open the gain menu", feed({secondaryRelease(gain.x, gain.y)}), true},
        {"move in the menu", feed({move(gain.x + 20.0f, gain.y + 30.0f)}), false},
        {"meters under the menu", peaks(1.3f, 1.5f), true},
        {"close the menu", feed({press(600.0f, 340.0f), release()}), true},
        {"help on", [](Side& s) { s.editor.view->host.toggleHelp(); }, true},
        {"help over the gain knob", feed({move(gain.x, gain.y)}), true},
        {"help open, meters moving", peaks(1.6f, 1.8f), true},
        {"help off", [](Side& s) { s.editor.view->host.toggleHelp(); }, true},
        {"zoom 1.5", [](Side& s) { s.editor.view->zoom = 1.5; }, true},
        {"meters at zoom 1.5", peaks(2.0f, 2.2f), true},
        {"readouts alone at zoom 1.5", peaks(2.1f, 2.3f), true},
        {"meters fall at zoom 1.5", nothing, true, 1.6},
        {"hover at zoom 1.5", feed({move(gain.x, gain.y)}), false},
        {"zoom 1", [](Side& s) { s.editor.view->zoom = 1.0; }, true},
    };
    std::vector<uint8_t> before;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        const Named& s = steps[i];
        s.step(damaged);
        s.step(whole);
        damaged.frame(s.dt);
        whole.frame(s.dt);
        const std::vector<uint8_t> shown = damaged.shown();
        ASSERT_TRUE(shown == whole.shown()) << "frame " << i << ": " << s.name;
        if (s.changes && !before.empty() && before.size() == shown.size()) {
            EXPECT_FALSE(shown == before) << "frame " << i << " (" << s.name << ") shows nothing new";
        }
        before = shown;
    }
}

// A widget whose stroke reaches past its bounds by up to the damage margin, as antialiased
// edges and strokes may, at bounds that fall between pixels at the zooms below; each shows a
// parameter of its own, so that its change alone is repainted.
class Outline : public Control {
public:
    Outline(Plugin* plugin, uint32_t id, Rect bounds) : Control(plugin, id, bounds) {}
    bool showsParam(uint32_t id) const override { return id == def->id; }
    void draw(NVGcontext* context) override
    {
        const auto shade = static_cast<unsigned char>(255.0 * plugin->params().value(def->id));
        nvgBeginPath(context);
        nvgRect(context, bounds.x, bounds.y, bounds.w, bounds.h);
        nvgStrokeWidth(context, 2.0f * Damage::margin);
        nvgStrokeColor(context, nvgRGB(shade, 255 - shade, 128));
        nvgStroke(context);
    }
};

constexpr Rect kOutlines[] = {
    {10.8f, 7.7f, 30.35f, 20.45f}, {42.4f, 33.1f, 11.7f, 7.3f},  {62.1f, 4.45f, 13.3f, 9.9f},
    {81.7f, 40.6f, 9.45f, 11.15f}, {6.35f, 38.9f, 17.05f, 9.6f}, {27.6f, 45.3f, 8.85f, 6.65f},
};
constexpr uint32_t kOutlineCount = sizeof kOutlines / sizeof kOutlines[0];

const ParamDef kShadeDefs[kOutlineCount] = {
    {.id = 0, .key = "shade0", .name = "Shade 0"}, {.id = 1, .key = "shade1", .name = "Shade 1"},
    {.id = 2, .key = "shade2", .name = "Shade 2"}, {.id = 3, .key = "shade3", .name = "Shade 3"},
    {.id = 4, .key = "shade4", .name = "Shade 4"}, {.id = 5, .key = "shade5", .name = "Shade 5"},
};

const clap_plugin_descriptor& outlineDescriptor()
{
    static const char* const features[] = {"audio-effect", nullptr};
    static const clap_plugin_descriptor descriptor = {
        CLAP_VERSION_INIT, "com.example.outline", "Outline", "Example", "", "", "", "0.1", "", features};
    return descriptor;
}

class OutlinePlugin : public Plugin {
public:
    OutlinePlugin() : Plugin(nullptr, {.descriptor = &outlineDescriptor(), .params = kShadeDefs}) {}
    void prepareAudio(double) override {}
    void process(const Stretch&) override {}
    std::pair<float, float> editorSize() const override { return {100.0f, 60.0f}; }
    void buildEditor(WidgetHost& host) override
    {
        for (uint32_t i = 0; i < kOutlineCount; ++i)
            host.add<Outline>(this, i, kOutlines[i]);
    }
};

struct OutlineSide {
    explicit OutlineSide(bool damage) : view(plugin) { view.damageDrawing = damage; }
    OutlinePlugin plugin;
    EditorView view;
    HeadlessCanvas canvas;
    std::vector<uint8_t> frame()
    {
        canvas.bind();
        view.drawFrame(canvas.context(), 1.0 / 60.0);
        canvas.readBack();
        const int w = view.pixelWidth(), h = view.pixelHeight();
        std::vector<uint8_t> out;
        for (int y = canvas.height() - h; y < canvas.height(); ++y) {
            const auto row = canvas.pixels().begin() + static_cast<long>(y) * canvas.width() * 4;
            out.insert(out.end(), row, row + static_cast<long>(w) * 4);
        }
        return out;
    }
};

// At fractional zooms the damage box covers every pixel a change touches: its left and top
// edges rounded down, its right and bottom ones up, all grown by the margin; each repainted
// frame is the frame painted whole.
TEST(DamagePixels, AtFractionalZoomsAStrokeToTheMarginRepaintsAsAWholeFrame)
{
    OutlineSide damaged(true), whole(false);
    if (!damaged.canvas.create(150, 90) || !whole.canvas.create(150, 90))
        GTEST_SKIP() << "no headless OpenGL context here";
    for (double zoom : {0.75, 1.25, 1.5}) {
        damaged.view.zoom = whole.view.zoom = zoom;
        ASSERT_TRUE(damaged.frame() == whole.frame()) << "zoom " << zoom;
        for (uint32_t id = 0; id < kOutlineCount; ++id)
            for (double shade : {0.8, 0.3}) {
                damaged.plugin.params().set(id, shade);
                whole.plugin.params().set(id, shade);
                ASSERT_TRUE(damaged.frame() == whole.frame()) << "zoom " << zoom << ", outline " << id;
            }
    }
}

} // namespace
} // namespace vel::ui
