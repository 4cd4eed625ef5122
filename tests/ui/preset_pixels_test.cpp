// The preset bar and the preset browser drawn in the demo's editor on the headless canvas:
// colours where they must be, what is left out, and two kept pictures of the whole editor.
#include "demo/param_table.h"
#include "tests/gfx/golden.h"
#include "tests/ui/demo_canvas.h"

#include "vel/gfx/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include "tests/support/case_name.h"

namespace vel::ui {
namespace {

using test::centre;
using test::HeadlessCanvas;
using test::Rgba;
using test::rgbaOf;
using Item = PresetBar::Item;

constexpr uint32_t amber = 0xF2A531; // the demo's accent and value-text colour

Rgba blend(uint32_t over, float alpha, uint32_t under)
{
    const Rgba a = rgbaOf(over), b = rgbaOf(under);
    const auto mix = [alpha](int x, int y) { return static_cast<int>(std::lround(x * alpha + y * (1 - alpha))); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255};
}

// Calls f with every pixel of the rectangle (in pixels, as the canvas holds them).
template <typename F> void forEachPixel(const HeadlessCanvas& canvas, const Rect& r, F f)
{
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
            f(canvas.pixel(x, y));
}

// How many pixels of the rectangle lie within the tolerance of the colour.
int countNear(const HeadlessCanvas& canvas, const Rect& r, const Rgba& colour, int tolerance = 24)
{
    int n = 0;
    forEachPixel(canvas, r, [&](const Rgba& p) { n += test::near(p, colour, tolerance); });
    return n;
}

// The most the rectangle's pixels lean to red over blue: high for the amber accent, low for the
// neutral greys, however thinly antialiased text covers a pixel.
int maxWarmth(const HeadlessCanvas& canvas, const Rect& r)
{
    int most = 0;
    forEachPixel(canvas, r, [&](const Rgba& p) { most = std::max(most, p.r - p.b); });
    return most;
}

// The summed brightness of the rectangle.
int brightness(const HeadlessCanvas& canvas, const Rect& r)
{
    int sum = 0;
    forEachPixel(canvas, r, [&](const Rgba& p) { sum += p.r + p.g + p.b; });
    return sum;
}

Rgba at(const HeadlessCanvas& canvas, Point p) { return canvas.pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }

class PresetPixels : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(editor.create(zoom())) << "no headless OpenGL context"; }
    virtual double zoom() const { return 1.0; }

    PresetBar& bar() { return *editor.bar(); }
    PresetBrowser& browser() { return *editor.browser(); }
    const HeadlessCanvas& canvas() { return editor.canvas; }

    Rect rowAt(size_t index) { return browser().geometry().rowRect(index, editor.view->browser.scroll); }
    Rect rowOf(std::string_view name)
    {
        const auto rows = browser().rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].entry && rows[i].entry->name == name)
                return rowAt(i);
        ADD_FAILURE() << "no row " << name;
        return {};
    }

    test::DemoCanvas editor;
};

TEST_F(PresetPixels, TheNameFieldShowsThePresetAndWhereTheBrowserIs)
{
    editor.frame();
    const Rect name = bar().layout().name;
    const Rect text{name.x + 8, name.y + 10, 60, 12};
    EXPECT_TRUE(test::near(at(canvas(), {name.x + name.w - 40, 20}), rgbaOf(palette::well), 2));
    EXPECT_GT(countNear(canvas(), text, rgbaOf(palette::secondaryText), 40), 5) << "No preset, in grey";
    EXPECT_LT(maxWarmth(canvas(), text), 30);

    ASSERT_TRUE(editor.plugin->session().loadPreset("Wide"));
    editor.frame();
    EXPECT_GT(maxWarmth(canvas(), text), 150) << "the preset's name in the value colour";

    // The triangle points down while the browser is closed, up while it is open.
    const float ax = name.x + name.w - 12, cy = name.y + 16;
    const Rect upper{ax - 5, cy - 3, 10, 3}, lower{ax - 5, cy, 10, 3};
    EXPECT_GT(brightness(canvas(), upper), brightness(canvas(), lower));
    editor.openBrowser();
    EXPECT_LT(brightness(canvas(), upper), brightness(canvas(), lower));
    // And the open browser outlines the field.
    EXPECT_TRUE(test::near(at(canvas(), {name.x + name.w / 2, name.y}), rgbaOf(palette::faintText), 30));
}

TEST_F(PresetPixels, TypingShowsTheTextTheCaretAndTheAccentOutline)
{
    ASSERT_TRUE(editor.plugin->session().loadPreset("Wide"));
    const Rect name = bar().layout().name;
    editor.clickItem(Item::Save);
    editor.run({text("Mine")});
    editor.frame();
    const float cy = name.y + 16;
    EXPECT_TRUE(test::near(at(canvas(), {name.x + name.w / 2, name.y}), rgbaOf(amber), 40)) << "accent outline";
    // "Mine" in mono 12 ends about 29 units in; the caret stands a unit after it, in the accent.
    const Rect after{name.x + 8 + 20, cy - 6, 30, 12};
    EXPECT_GT(maxWarmth(canvas(), after), 150);
    EXPECT_GT(countNear(canvas(), {name.x + 8, cy - 6, 30, 12}, rgbaOf(palette::primaryText), 60), 3)
        << "the typed text in the bright text colour";
    EXPECT_EQ(brightness(canvas(), {name.x + name.w - 16, cy - 3, 8, 6}),
              brightness(canvas(), {name.x + name.w - 40, cy - 3, 8, 6}))
        << "no triangle while typing";

    editor.run({key(KeyKind::Escape)});
    editor.openBrowser();
    const Rect search = browser().geometry().searchBox();
    EXPECT_TRUE(test::near(at(canvas(), {search.x + search.w / 2, search.y}), rgbaOf(palette::track), 4));
    editor.click(centre(search));
    editor.run({text("wi")});
    editor.frame();
    EXPECT_TRUE(test::near(at(canvas(), {search.x + search.w / 2, search.y}), rgbaOf(amber), 40));
    EXPECT_GT(maxWarmth(canvas(), {search.x + 8, search.y + 10, 30, 12}), 150) << "the search and caret in amber";
}

TEST_F(PresetPixels, TheSlotPlayingIsLit)
{
    const Rect ab = bar().layout().items[Item::AB];
    const Rect a{ab.x + 4, ab.y + 8, ab.w / 2 - 4, 14}, b{ab.x + ab.w / 2, ab.y + 8, ab.w / 2 - 4, 14};
    editor.frame();
    EXPECT_GT(maxWarmth(canvas(), a), 150);
    EXPECT_LT(maxWarmth(canvas(), b), 30);
    EXPECT_GT(countNear(canvas(), b, rgbaOf(palette::secondaryText), 60), 3);
    editor.clickItem(Item::AB);
    editor.frame();
    EXPECT_LT(maxWarmth(canvas(), a), 30);
    EXPECT_GT(maxWarmth(canvas(), b), 150);
}

TEST_F(PresetPixels, WithoutRandomisingNoDiceOrMutateIsDrawn)
{
    const Rect dice = bar().layout().items[Item::Dice], mutate = bar().layout().items[Item::Mutate];
    editor.frame();
    EXPECT_GT(countNear(canvas(), dice, rgbaOf(palette::face), 2), 100);
    EXPECT_GT(countNear(canvas(), mutate, rgbaOf(palette::face), 2), 100);

    // The same bar over a plug-in that makes no random settings: nothing right of the copy button
    // up to the header's help button.
    static constexpr FactoryPreset factory[] = {{"One", "A", "vel-state 1\ngain=-6\n"}};
    testing::StatePlugin plain;
    plain.factory = factory;
    plain.session().editorSettings().savedWidth = 1040;
    plain.session().editorSettings().savedHeight = 400;
    EditorView view(plain);
    const Rect copy = test::findWidget<PresetBar>(view.host)->layout().items[Item::Copy];
    editor.canvas.begin(palette::background);
    view.host.draw(editor.canvas.context(), 1.0 / 60.0);
    editor.canvas.end();
    EXPECT_FLOAT_EQ(copy.x + copy.w, 912);
    EXPECT_GT(countNear(canvas(), copy, rgbaOf(palette::face), 2), 100);
    const Rect beyond{copy.x + copy.w + 1, 8, 1040 - 112 - (copy.x + copy.w) - 2, 32};
    EXPECT_EQ(countNear(canvas(), beyond, rgbaOf(palette::background), 0), static_cast<int>(beyond.w * beyond.h));
}

TEST_F(PresetPixels, TheBrowserDrawsOnlyWhileOpen)
{
    const Point inList{600, 300}; // over the demo's Stereo field
    editor.frame();
    EXPECT_TRUE(test::near(at(canvas(), inList), rgbaOf(palette::fieldPanel), 2));
    editor.openBrowser();
    EXPECT_TRUE(test::near(at(canvas(), inList), rgbaOf(palette::well), 2));
    EXPECT_TRUE(test::near(at(canvas(), {16, 200}), rgbaOf(palette::faintText), 30)) << "the panel's outline";
}

TEST_F(PresetPixels, RowsMarkTheCurrentPresetTheHoveredOneAndTheStars)
{
    ASSERT_TRUE(editor.plugin->session().loadPreset("Wide"));
    editor.plugin->session().presets().setFavourite("Mono", true);
    editor.openBrowser();
    const Rect narrow = rowOf("Narrow");
    editor.run({move(narrow.x + 150, narrow.y + 12)});
    editor.frame();

    const Rect wide = rowOf("Wide");
    EXPECT_TRUE(test::near(at(canvas(), {wide.x + wide.w - 10, wide.y + 12}), blend(amber, 0.16f, palette::well), 3))
        << "the current preset's row is tinted with the accent";
    EXPECT_TRUE(test::near(at(canvas(), {narrow.x + narrow.w - 10, narrow.y + 12}), rgbaOf(palette::face), 2))
        << "the hovered row is raised";
    const Rect unity = rowOf("Unity");
    EXPECT_TRUE(test::near(at(canvas(), {unity.x + unity.w - 10, unity.y + 12}), rgbaOf(palette::well), 2));

    const Rect mono = rowOf("Mono");
    EXPECT_TRUE(test::near(at(canvas(), {mono.x + 12, mono.y + 12}), rgbaOf(amber), 8)) << "a favourite's star";
    EXPECT_TRUE(test::near(at(canvas(), {unity.x + 12, unity.y + 12}), rgbaOf(palette::faintText), 8));
    // Names: grey at rest, the value colour when current, bright when hovered.
    EXPECT_LT(maxWarmth(canvas(), {mono.x + 24, mono.y + 4, 40, 16}), 30);
    EXPECT_GT(countNear(canvas(), {mono.x + 24, mono.y + 4, 40, 16}, rgbaOf(palette::secondaryText), 40), 3);
    EXPECT_GT(maxWarmth(canvas(), {wide.x + 24, wide.y + 4, 40, 16}), 150);
    EXPECT_GT(countNear(canvas(), {narrow.x + 24, narrow.y + 4, 40, 16}, rgbaOf(palette::primaryText), 40), 3);

    // Over the star of a row that is no favourite: the star lights at half strength over its
    // glow, which starts at 0.45 of that.
    editor.run({move(unity.x + 12, unity.y + 12)});
    editor.frame();
    const Rgba glow = blend(amber, 0.225f, palette::face);
    const uint32_t glowRgb = uint32_t(glow.r) << 16 | uint32_t(glow.g) << 8 | uint32_t(glow.b);
    EXPECT_TRUE(test::near(at(canvas(), {unity.x + 12, unity.y + 12}), blend(amber, 0.5f, glowRgb), 4))
        << at(canvas(), {unity.x + 12, unity.y + 12});

    // The second category's heading starts the second column; the row above stays blank.
    const Rect blank = rowAt(8), heading = rowAt(9);
    EXPECT_EQ(countNear(canvas(), blank, rgbaOf(palette::secondaryText), 40), 0);
    EXPECT_GT(countNear(canvas(), heading, rgbaOf(palette::secondaryText), 40), 20);
    EXPECT_FLOAT_EQ(heading.y, rowAt(0).y);
}

TEST_F(PresetPixels, AnEmptyResultSaysSo)
{
    editor.openBrowser();
    const BrowserGeometry g = browser().geometry();
    const Rect message{g.bounds.x + g.bounds.w / 2 - 60, g.chipsBottom + 32, 120, 16};
    EXPECT_EQ(countNear(canvas(), message, rgbaOf(palette::secondaryText), 40), 0);
    editor.view->browser.search = "zzz";
    editor.frame();
    EXPECT_GT(countNear(canvas(), message, rgbaOf(palette::secondaryText), 40), 30);
    // And the favourites chip shows its star filled while only favourites are shown.
    const Chip& favourites = browser().chips.back();
    const Rect face = faceRect(favourites.rect);
    const Point star{face.x + 17.5f, face.y + face.h / 2};
    EXPECT_TRUE(test::near(at(canvas(), star), rgbaOf(palette::faintText), 8));
    editor.click(centre(favourites.rect));
    editor.frame();
    EXPECT_TRUE(test::near(at(canvas(), star), rgbaOf(amber), 8));
}

// The demo's whole editor as kept pictures at two zooms: the bar with a preset playing and the
// pointer on Save, then the browser open over it with favourites, a user preset and a hovered row.
class KeptPictures : public PresetPixels, public ::testing::WithParamInterface<double> {
protected:
    double zoom() const override { return GetParam(); }
};

TEST_P(KeptPictures, OfTheBarAndTheBrowser)
{
    const std::string suffix = "_zoom" + std::to_string(static_cast<int>(GetParam() * 10));
    ASSERT_TRUE(editor.plugin->session().savePreset("My Mix"));
    ASSERT_TRUE(editor.plugin->session().loadPreset("Wide"));
    const Rect save = bar().layout().items[Item::Save];
    editor.run({move(save.x + 20, save.y + 16)});
    editor.frame();
    auto result = test::compareGolden(VEL_UI_GOLDEN_DIR, "demo_preset_bar" + suffix, canvas());
    EXPECT_TRUE(result.matched) << result.message;

    editor.plugin->session().presets().setFavourite("Mono", true);
    editor.plugin->session().presets().setFavourite("Unity", true);
    editor.openBrowser();
    const Rect narrow = rowOf("Narrow");
    editor.run({move(narrow.x + 100, narrow.y + 12)});
    editor.frame();
    result = test::compareGolden(VEL_UI_GOLDEN_DIR, "demo_preset_browser" + suffix, canvas());
    EXPECT_TRUE(result.matched) << result.message;
}

INSTANTIATE_TEST_SUITE_P(Zooms, KeptPictures, ::testing::Values(1.0, 2.0),
                         vel::testing::PrintedCaseName());

} // namespace
} // namespace vel::ui
