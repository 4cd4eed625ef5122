// Ivra's whole editor drawn by the windowless editor on the headless canvas at zoom 1
// (656 by 360) and 1.5 (984 by 540): where the sections lie, what the knobs, keys and meters
// show, where the help panel goes, what a menu does, and a few kept pictures.
#include "tests/gfx/golden.h"
#include "tests/gfx/headless_canvas.h"
#include "tests/ui/ivra_editor.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/primitives.h"
#include "vel/gfx/theme.h"
#include "vel/ui/widgets/field.h"
#include "vel/ui/widgets/knob.h"
#include "vel/ui/widgets/toggles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vel::ui {
namespace {

using hox::kBalance;
using hox::kGain;
using hox::kMute;
using hox::kPhaseRight;
using hox::kWidth;
using test::HeadlessCanvas;
using test::Rgba;
using test::rgbaOf;

constexpr double frameSeconds = 1.0 / 60.0;

class EditorPixels : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override
    {
        zoom = GetParam();
        editor.ivra->session().editorSettings().zoom = zoom;
        editor.view->zoom = zoom;
        if (!canvas.create(editor.view->pixelWidth(), editor.view->pixelHeight()))
            GTEST_SKIP() << "no headless OpenGL context here";
    }

    void frame(double dt = frameSeconds)
    {
        canvas.bind();
        editor.view->drawFrame(canvas.context(), dt);
        canvas.readBack();
    }

    // The pixel under a logical point.
    Rgba at(float x, float y) const { return canvas.pixel(static_cast<int>(x * zoom), static_cast<int>(y * zoom)); }
    // The pixel on a knob's arc at normalised position n.
    Rgba onArc(uint32_t id, double n) const
    {
        const Knob& knob = widget<Knob>([id](const Knob& k) { return k.paramAt() == std::optional<uint32_t>(id); });
        const float d = knob.dialSize();
        const float radius = d / 2.0f - (knob.small ? 3.5f : 5.0f) / 2.0f;
        const double angle = 2.3561945 + n * 4.712389;
        return at(knob.bounds.x + knob.bounds.w / 2.0f + radius * static_cast<float>(std::cos(angle)),
                  knob.bounds.y + d / 2.0f + radius * static_cast<float>(std::sin(angle)));
    }
    template <typename W, typename Pick> const W& widget(Pick pick) const
    {
        for (const auto& w : editor.view->host.widgets())
            if (const auto* typed = dynamic_cast<const W*>(w.get()); typed && pick(*typed))
                return *typed;
        throw std::runtime_error("no such widget");
    }
    // Pixels of small antialiased text: a tint of the colour strong enough to tell it apart.
    int countTinted(const Rect& r, uint32_t rgb) const
    {
        const Rgba want = rgbaOf(rgb);
        int n = 0;
        for (int y = int(r.y * zoom); y < int((r.y + r.h) * zoom); ++y)
            for (int x = int(r.x * zoom); x < int((r.x + r.w) * zoom); ++x) {
                const Rgba c = canvas.pixel(x, y);
                const int dot = c.r * want.r + c.g * want.g + c.b * want.b;
                const int norm = want.r * want.r + want.g * want.g + want.b * want.b;
                // Most of the way towards the colour, and in its direction rather than another's.
                n += dot > norm / 2 && std::abs(c.r * want.g - c.g * want.r) < 40 * 255 &&
                     std::abs(c.g * want.b - c.b * want.g) < 40 * 255;
            }
        return n;
    }
    static bool isWell(const Rgba& c) { return test::near(c, rgbaOf(palette::well), 1); }

    test::IvraEditor editor;
    HeadlessCanvas canvas;
    double zoom = 1.0;
};

TEST_P(EditorPixels, SectionsWhereTheLayoutPutsThem)
{
    frame();
    ASSERT_EQ(canvas.width(), int(std::lround(656 * zoom)));
    ASSERT_EQ(canvas.height(), int(std::lround(360 * zoom)));
    const Rect fields[] = {{16, 64, 160, 280}, {192, 64, 176, 280}, {384, 64, 144, 280}, {544, 64, 96, 280}};
    for (const Rect& f : fields) {
        SCOPED_TRACE(f.x);
        EXPECT_TRUE(test::near(at(f.x + 4, f.y + f.h - 4), rgbaOf(palette::fieldPanel))) << at(f.x + 4, f.y + f.h - 4);
        EXPECT_TRUE(test::near(at(f.x - 8, 200), rgbaOf(palette::background)));
        // The section number in the value colour on the title band.
        EXPECT_GT(countTinted({f.x + 6, f.y + 6, 18, 14}, tealTheme().valueTextColour), 4);
    }
    EXPECT_TRUE(test::near(at(100, 352), rgbaOf(palette::background)));
    EXPECT_TRUE(test::near(at(300, 47.5f), rgbaOf(palette::track), 8)); // the header's rule
}

TEST_P(EditorPixels, GainArcInTheAccentUpToItsValue)
{
    frame(); // Gain at its default, 0 dB, which is 60/84 of the travel
    for (double n : {0.05, 0.3, 0.6, 0.7})
        EXPECT_TRUE(test::near(onArc(kGain, n), rgbaOf(tealTheme().accent), 12)) << n << " " << onArc(kGain, n);
    for (double n : {0.75, 0.95})
        EXPECT_TRUE(test::near(onArc(kGain, n), rgbaOf(palette::track), 12)) << n << " " << onArc(kGain, n);
}

TEST_P(EditorPixels, BipolarKnobDrawsFromTheTopCentre)
{
    frame(); // Balance centred: no value arc at all
    for (double n : {0.4, 0.49, 0.51, 0.6})
        EXPECT_TRUE(test::near(onArc(kBalance, n), rgbaOf(palette::track), 12)) << n;
    editor.ivra->params().set(kBalance, 50); // three quarters of the travel
    frame();
    for (double n : {0.53, 0.62, 0.72})
        EXPECT_TRUE(test::near(onArc(kBalance, n), rgbaOf(tealTheme().accent), 12)) << n << " " << onArc(kBalance, n);
    for (double n : {0.2, 0.45, 0.8})
        EXPECT_TRUE(test::near(onArc(kBalance, n), rgbaOf(palette::track), 12)) << n << " " << onArc(kBalance, n);
    editor.ivra->params().set(kBalance, -30); // to the left: the arc runs from the pointer up to the top
    frame();
    for (double n : {0.38, 0.45})
        EXPECT_TRUE(test::near(onArc(kBalance, n), rgbaOf(tealTheme().accent), 12)) << n << " " << onArc(kBalance, n);
    for (double n : {0.3, 0.55})
        EXPECT_TRUE(test::near(onArc(kBalance, n), rgbaOf(palette::track), 12)) << n << " " << onArc(kBalance, n);
}

TEST_P(EditorPixels, ValueBoxKeepsItsWidthWhileTheKnobTurns)
{
    for (uint32_t id : {kGain, kBalance, kWidth, hox::kMonoBelow}) {
        const Knob& knob = widget<Knob>([id](const Knob& k) { return k.paramAt() == std::optional<uint32_t>(id); });
        const ParamDef& def = *editor.ivra->params().find(id);
        std::vector<float> widths;
        for (double n : {0.0, 0.13, 0.5, 0.77, 1.0}) {
            editor.ivra->params().set(id, fromNormalised(def, n));
            frame();
            widths.push_back(knob.boxWidth);
        }
        for (float w : widths) {
            EXPECT_EQ(w, widths.front()) << def.name;
            EXPECT_GE(w, 36.0f);
            EXPECT_LE(w, knob.bounds.w);
        }
    }
}

TEST_P(EditorPixels, LampsOfSwitchedOnKeysAreLit)
{
    editor.ivra->params().set(kMute, 1);
    editor.ivra->params().set(kPhaseRight, 1);
    frame();
    for (const auto& w : editor.view->host.widgets()) {
        const auto* row = dynamic_cast<const Toggles*>(w.get());
        if (!row)
            continue;
        ASSERT_EQ(row->keyRects.size(), row->keys.size());
        for (size_t i = 0; i < row->keys.size(); ++i) {
            SCOPED_TRACE(row->keys[i].caption);
            const Rect face = faceRect(row->keyRects[i]);
            const Rgba lamp =
                row->compact ? at(face.x + face.w / 2, face.y + 0.3f * face.h) : at(face.x + 12, face.y + face.h / 2);
            const uint32_t expected = row->isOn(i) ? tealTheme().accent : tealTheme().dimAccent;
            EXPECT_TRUE(test::near(lamp, rgbaOf(expected), 10)) << lamp;
        }
    }
}

TEST_P(EditorPixels, MeterSegmentsInTheirZoneColoursWithTheReadout)
{
    editor.ivra->peaks().inPeakL.store(1.0f); // 0 dB: every segment of the left column
    editor.ivra->peaks().inPeakR.store(0.1f); // -20 dB: the lower 16 of 24
    frame();
    // The "In" meter at x 556, 30 wide: columns at 563 and 572, 7 wide; segment j's top at
    // 318 - 9 j - 7, its middle 3.5 lower.
    const auto segment = [&](float column, int j) { return at(column + 3.5f, 318.0f - 9.0f * j - 3.5f); };
    EXPECT_TRUE(test::near(segment(563, 0), rgbaOf(palette::meterGreen), 6));
    EXPECT_TRUE(test::near(segment(563, 18), rgbaOf(palette::meterGreen), 6));  // centre -13.75 dB
    EXPECT_TRUE(test::near(segment(563, 19), rgbaOf(palette::meterYellow), 6)); // centre -11.25 dB
    EXPECT_TRUE(test::near(segment(563, 23), rgbaOf(palette::meterRed), 6));
    EXPECT_TRUE(test::near(segment(572, 15), rgbaOf(palette::meterGreen), 6));
    EXPECT_TRUE(test::near(segment(572, 17), rgbaOf(palette::meterGreenUnlit), 6));
    EXPECT_TRUE(test::near(segment(572, 20), rgbaOf(palette::meterYellowUnlit), 6));
    EXPECT_TRUE(test::near(segment(572, 23), rgbaOf(palette::meterRedUnlit), 6));
    // The readout "0.0" above the segments in the value colour; "-inf" in grey over the
    // silent "Out" meter.
    EXPECT_GT(countTinted({556, 92, 30, 12}, tealTheme().valueTextColour), 6);
    EXPECT_EQ(countTinted({556, 92, 30, 12}, palette::meterOver), 0);
    EXPECT_GT(countTinted({598, 92, 30, 12}, palette::secondaryText), 6);
    EXPECT_EQ(countTinted({598, 92, 30, 12}, tealTheme().valueTextColour), 0);
    EXPECT_TRUE(test::near(segment(605, 0), rgbaOf(palette::meterGreenUnlit), 6));
}

TEST_P(EditorPixels, HelpPanelBelowItsTargetFlippedNearTheBottomPinnedNearTheLeft)
{
    WidgetHost& host = editor.view->host;
    host.setHelpMode(true);
    // Balance: centred under the knob (238 - 135, 114 + 91 + 10).
    editor.run({move(238, 140)});
    frame();
    EXPECT_TRUE(isWell(at(103 + 3, 215 + 3))) << at(106, 218);
    EXPECT_FALSE(isWell(at(103 - 3, 215 + 3)));
    EXPECT_FALSE(isWell(at(103 + 3, 215 - 3)));
    // Gain: below it too, but centring would leave the editor, so it is pinned 8 from the left.
    editor.run({move(96, 140)});
    frame();
    EXPECT_TRUE(isWell(at(8 + 3, 231 + 3))) << at(11, 234);
    EXPECT_FALSE(isWell(at(8 - 3, 231 + 3)));
    EXPECT_FALSE(isWell(at(8 + 3, 231 - 3)));
    // The Mute and DC keys near the bottom: no room below, so the panel ends 10 above them.
    editor.run({move(58, 320)});
    frame();
    EXPECT_TRUE(isWell(at(8 + 3, 294 - 3))) << at(11, 291);
    EXPECT_FALSE(isWell(at(8 + 3, 294 + 3)));
}

TEST_P(EditorPixels, MenuResetFromADrawnMenuIsOneUndoStep)
{
    editor.ivra->params().set(kWidth, 150);
    editor.run({secondaryRelease(322, 138)});
    frame(); // the panel is laid out when first drawn
    EXPECT_TRUE(isWell(at(322 + 8, 138 + 2)));
    editor.run({move(322 + 20, 138 + 18), press(322 + 20, 138 + 18), release()});
    EXPECT_FALSE(editor.view->host.menuOpen());
    EXPECT_EQ(editor.value(kWidth), 100.0);
    EXPECT_EQ(editor.undoSteps(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Zooms, EditorPixels, ::testing::Values(1.0, 1.5),
                         [](const auto& info) { return info.param == 1.0 ? std::string("Zoom1") : "Zoom1_5"; });

// Kept pictures: each set up as a musician would see it.
struct GoldenCase {
    const char* name;
    double zoom;
    void (*setUp)(test::IvraEditor&);
    std::vector<Input> afterFirstFrame; // input that needs a drawn layout (menu panels)
};

class EditorGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(EditorGolden, MatchesTheKeptPicture)
{
    const GoldenCase& c = GetParam();
    test::IvraEditor editor;
    editor.ivra->session().editorSettings().zoom = c.zoom;
    editor.view->zoom = c.zoom;
    HeadlessCanvas canvas;
    if (!canvas.create(editor.view->pixelWidth(), editor.view->pixelHeight()))
        GTEST_SKIP() << "no headless OpenGL context here";
    c.setUp(editor);
    // A few frames, so the meters have taken their cells.
    for (int i = 0; i < 3; ++i) {
        canvas.bind();
        editor.view->drawFrame(canvas.context(), frameSeconds);
        if (i == 0)
            for (const Input& input : c.afterFirstFrame)
                editor.view->feed(input);
    }
    canvas.readBack();
    const test::GoldenResult result =
        test::compareGolden(VEL_UI_GOLDEN_DIR, c.name, canvas.width(), canvas.height(), canvas.pixels());
    EXPECT_TRUE(result.matched) << result.message;
}

void defaults(test::IvraEditor&) {}

void working(test::IvraEditor& editor)
{
    hox::Utility& ivra = *editor.ivra;
    ivra.params().set(kGain, -4.5);
    ivra.params().set(kBalance, -30);
    ivra.params().set(kWidth, 140);
    ivra.params().set(hox::kMono, 2);
    ivra.params().set(hox::kMonoBelow, 120);
    ivra.params().set(hox::kDcFilter, 1);
    ivra.params().set(hox::kPhaseLeft, 1);
    ivra.peaks().inPeakL.store(0.9f);
    ivra.peaks().inPeakR.store(0.5f);
    ivra.peaks().outPeakL.store(0.55f);
    ivra.peaks().outPeakR.store(0.4f);
    editor.run({move(322, 138)}); // hovering Width lights its arc
}

void helpOverMonoBelow(test::IvraEditor& editor) { editor.run({press(560, 24), release(), move(456, 178)}); }

void widthMenu(test::IvraEditor& editor)
{
    editor.ivra->params().set(kWidth, 60);
    editor.run({secondaryRelease(322, 138)});
}

void typingGain(test::IvraEditor& editor) { editor.run({doublePress(96, 192), release(), text("-3,5")}); }

INSTANTIATE_TEST_SUITE_P(Pictures, EditorGolden,
                         ::testing::Values(GoldenCase{"editor_zoom1", 1.0, defaults, {}},
                                           GoldenCase{"editor_working_zoom1_5", 1.5, working, {}},
                                           GoldenCase{"editor_help_zoom1", 1.0, helpOverMonoBelow, {}},
                                           GoldenCase{"editor_menu_zoom1", 1.0, widthMenu, {move(340, 156)}},
                                           GoldenCase{"editor_typing_zoom2", 2.0, typingGain, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vel::ui
