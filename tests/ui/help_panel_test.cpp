// The help panel: where it goes for a target, and what it draws over the dimmed editor.
#include "tests/gfx/golden.h"
#include "tests/gfx/headless_canvas.h"
#include "vel/gfx/colour.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/theme.h"
#include "vel/ui/help_panel.h"
#include "vel/ui/widget_host.h"
#include "vel/ui/widgets/meter.h"

#include <gtest/gtest.h>

#include <string>
#include "tests/support/case_name.h"

namespace vel::ui {
namespace {

using test::Rgba;
using test::rgbaOf;

constexpr float W = 656.0f;
constexpr float H = 360.0f;

struct PlaceCase {
    const char* name;
    std::optional<Rect> target;
    float height;
    float x, y;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, FollowsTheTargetAndStaysInside)
{
    const PlaceCase c = GetParam();
    const Rect r = helpPanelRect(W, H, c.height, c.target);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.w, 270.0f);
    EXPECT_EQ(r.h, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Placement,
    ::testing::Values(PlaceCase{"no_target_centred_at_the_top", std::nullopt, 120, 193, 64},
                      PlaceCase{"centred_below_the_target", Rect{300, 100, 60, 40}, 80, 195, 150},
                      PlaceCase{"flipped_above_near_the_bottom", Rect{300, 250, 60, 60}, 80, 195, 160},
                      PlaceCase{"fits_exactly_below", Rect{300, 200, 60, 40}, 102, 195, 250},
                      PlaceCase{"pinned_near_the_left_edge", Rect{10, 100, 40, 40}, 80, 8, 150},
                      PlaceCase{"pinned_near_the_right_edge", Rect{620, 100, 30, 30}, 80, 378, 140},
                      // Flipped above the top: kept under the header.
                      PlaceCase{"long_text_flipped_but_below_the_header", Rect{300, 150, 60, 40}, 180, 195, 56},
                      // Taller than the room below the header: the bottom stays 8 above the editor's bottom.
                      PlaceCase{"too_tall_keeps_its_bottom_in_view", Rect{300, 150, 60, 40}, 330, 195, 22},
                      PlaceCase{"too_tall_without_target", std::nullopt, 330, 193, 22}),
                         vel::testing::PrintedCaseName());

// A plain widget with or without help; it draws a face so the dimming shows over it.
class Spot : public Widget {
public:
    Spot(Rect bounds, std::optional<Help> help) : Widget(bounds), help_(std::move(help)) {}
    void draw(NVGcontext* vg) override
    {
        nvgBeginPath(vg);
        nvgRect(vg, bounds.x, bounds.y, bounds.w, bounds.h);
        nvgFillColor(vg, rgbColour(palette::face));
        nvgFill(vg);
    }
    std::optional<Help> help() const override { return help_; }

private:
    std::optional<Help> help_;
};

class HelpDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(canvas.create(656, 360)) << "no headless OpenGL context";
        setCurrentTheme(&tealTheme());
        host.reset(W, H);
        host.setDefaultHelp("Ivra",
                            "The channel strip's helpers in one place: level, balance, stereo width, phase and "
                            "mono, with meters for what comes in and what goes out.",
                            "1.0.0", "Made by hox");
        host.add<Spot>(Rect{0, 0, 656, 48}, std::nullopt); // a header without help
        meter = host.add<Meter>(Rect{556, 90, 30, 246}, "In", nullptr, nullptr, MeterStyle{24, 7, false});
        host.setHelpMode(true);
    }
    void TearDown() override { setCurrentTheme(nullptr); }

    void draw(float zoom = 1.0f)
    {
        canvas.begin(palette::background, zoom);
        host.draw(canvas.context(), 0.0);
        canvas.end();
    }

    test::HeadlessCanvas canvas;
    WidgetHost host;
    Meter* meter = nullptr;
};

// Over background: the dimmed colour, 0.62 of the dark well over it.
Rgba dimmed(uint32_t under)
{
    const Rgba u = rgbaOf(under);
    auto mix = [](int a, int b) { return int(a * 0.38 + b * 0.62 + 0.5); };
    return {mix(u.r, 5), mix(u.g, 5), mix(u.b, 5), 255};
}

enum class Rule { Below, Above, LeftEdge, BottomEdge };

struct TargetCase {
    const char* name;
    Rect spot;
    std::string text;
    Rule rule;
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class HelpTarget : public HelpDrawing, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(HelpTarget, PanelOfTheWidgetUnderThePointer)
{
    const TargetCase c = GetParam();
    Spot* spot = host.add<Spot>(c.spot, Help{"Width", c.text});
    host.pointerMove({c.spot.x + c.spot.w / 2, c.spot.y + c.spot.h / 2}, false);
    ASSERT_EQ(host.helpTarget(), spot);
    draw();
    const Rect box = helpPanelBox(canvas.context(), host);
    const Rect placed = helpPanelRect(W, H, box.h, c.spot); // the rules above, with the measured height
    EXPECT_EQ(box.x, placed.x);
    EXPECT_EQ(box.y, placed.y);
    EXPECT_EQ(box.w, 270.0f);
    EXPECT_GT(box.h, 43.0f) << "room for title row and body";
    switch (c.rule) {
    case Rule::Below:
        EXPECT_EQ(box.y, c.spot.y + c.spot.h + 10.0f);
        EXPECT_EQ(box.x + box.w / 2.0f, c.spot.x + c.spot.w / 2.0f) << "centred under it";
        break;
    case Rule::Above:
        EXPECT_EQ(box.y + box.h, c.spot.y - 10.0f);
        break;
    case Rule::LeftEdge:
        EXPECT_EQ(box.x, 8.0f);
        break;
    case Rule::BottomEdge:
        EXPECT_GT(box.h, H - 56.0f - 8.0f) << "taller than the room below the header";
        EXPECT_EQ(box.y + box.h, H - 8.0f);
        break;
    }

    // The box is the dark well; around it the editor is dimmed, the header band is not.
    const int midY = static_cast<int>(box.y + box.h / 2);
    EXPECT_TRUE(test::near(canvas.pixel(static_cast<int>(box.x) + 3, midY), rgbaOf(palette::well)));
    EXPECT_TRUE(test::near(canvas.pixel(static_cast<int>(box.x + box.w) - 3, midY), rgbaOf(palette::well)));
    if (c.rule != Rule::BottomEdge) { // that one reaches up over the header
        EXPECT_TRUE(test::near(canvas.pixel(300, 20), rgbaOf(palette::face))) << "header band undimmed";
        EXPECT_TRUE(test::near(canvas.pixel(300, 47), rgbaOf(palette::face))) << "no outline around the header";
    }
    EXPECT_TRUE(test::near(canvas.pixel(4, 352), dimmed(palette::background), 3)) << canvas.pixel(4, 352);

    // The target's outline (2 wide, 4 out) in the bright accent; the meter's (1 wide, 3.5 out)
    // in the accent at 0.55 over the dimmed editor.
    const int tx = static_cast<int>(c.spot.x), ty = static_cast<int>(c.spot.y + c.spot.h / 2);
    if (box.x > c.spot.x || box.x + box.w < c.spot.x || box.y > ty || box.y + box.h < ty) {
        EXPECT_TRUE(test::near(canvas.pixel(tx - 5, ty), rgbaOf(tealTheme().brightAccent), 4))
            << canvas.pixel(tx - 5, ty);
        EXPECT_TRUE(test::near(canvas.pixel(tx - 4, ty), rgbaOf(tealTheme().brightAccent), 4))
            << canvas.pixel(tx - 4, ty);
    }
    const Rgba d = dimmed(palette::background);
    const Rgba a = rgbaOf(tealTheme().accent);
    auto over = [](int x, int u) { return int(x * 0.55 + u * 0.45 + 0.5); };
    EXPECT_TRUE(test::near(canvas.pixel(552, 200), {over(a.r, d.r), over(a.g, d.g), over(a.b, d.b), 255}, 4))
        << canvas.pixel(552, 200);
}

const std::string widthHelp = "How wide the stereo image is.";
const std::string longHelp =
    "How wide the stereo image is: 0 % folds both channels into one, 100 % leaves them as they are and 200 % "
    "doubles the difference between them. The side signal grows, the middle stays, so wide settings bring out the "
    "room and the reverb; narrow ones bring the centre forward. Check the mix in mono as well, since what is wide "
    "may cancel there.";

INSTANTIATE_TEST_SUITE_P(
    Places, HelpTarget,
    ::testing::Values(TargetCase{"below_its_target", {192, 114, 76, 91}, widthHelp, Rule::Below},
                      TargetCase{"flipped_above_near_the_bottom", {300, 290, 76, 40}, widthHelp, Rule::Above},
                      TargetCase{"pinned_near_the_left_edge", {16, 114, 60, 91}, widthHelp, Rule::LeftEdge},
                      TargetCase{"too_long_pinned_to_the_bottom",
                                 {300, 200, 76, 40},
                                 longHelp + " " + longHelp + " " + longHelp,
                                 Rule::BottomEdge}),
                         vel::testing::PrintedCaseName());

TEST_F(HelpDrawing, AMeterBecomesTheTargetAlthoughItTakesNoClicks)
{
    host.pointerMove({570, 200}, false);
    EXPECT_EQ(host.helpTarget(), meter);
    host.pointerMove({300, 20}, false);
    EXPECT_EQ(host.helpTarget(), nullptr) << "the header has no help";
}

// Without a target: name, version and credit, the description and the hint; and with the meter
// as target, only its title and text. At zoom 1 and 1.5.
class HelpGolden : public HelpDrawing, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(HelpGolden, MatchesTheKeptPicture)
{
    const auto [targeted, zoomTenths] = GetParam();
    const float zoom = static_cast<float>(zoomTenths) / 10.0f;
    test::HeadlessCanvas big;
    ASSERT_TRUE(big.create(static_cast<int>(656 * zoom), static_cast<int>(360 * zoom)));
    host.add<Spot>(Rect{192, 114, 76, 91}, Help{"Width", "How wide the stereo image is."});
    if (targeted)
        host.pointerMove({570, 200}, false);
    big.begin(palette::background, zoom);
    host.draw(big.context(), 0.0);
    big.end();
    const std::string name =
        std::string("help_") + (targeted ? "meter" : "plugin") + "_zoom" + std::to_string(zoomTenths);
    const auto result = test::compareGolden(VEL_UI_GOLDEN_DIR, name, big);
    EXPECT_TRUE(result.matched) << result.message;
}

INSTANTIATE_TEST_SUITE_P(Pictures, HelpGolden, ::testing::Combine(::testing::Bool(), ::testing::Values(10, 15)),
                         vel::testing::PrintedCaseName());

} // namespace
} // namespace vel::ui
