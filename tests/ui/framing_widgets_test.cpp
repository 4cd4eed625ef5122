// The framing widgets and the key rows on their own: the header's title, zoom cycle and
// buttons, field numbers, and how a key row sizes its keys for the room it has.
#include "tests/gfx/headless_canvas.h"
#include "tests/ui/ivra_editor.h"
#include "vel/gfx/primitives.h"
#include "vel/gfx/theme.h"
#include "vel/ui/widgets/field.h"
#include "vel/ui/widgets/header.h"
#include "vel/ui/widgets/toggles.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace vel::ui {
namespace {

TEST(Header, TitleDropsTheAuthorsHandleAndItsSpaceOnly)
{
    const std::pair<const char*, const char*> cases[] = {{"hox Ivra", "Ivra"}, {"hox ", ""},     {"hoxIvra", "hoxIvra"},
                                                         {"hox", "hox"},       {"Ivra", "Ivra"}, {"", ""}};
    for (const auto& [name, title] : cases)
        EXPECT_EQ(Header::titleOf(name), title) << name;
}

TEST(Header, ZoomButtonCycles)
{
    const std::pair<double, double> cases[] = {{1.0, 1.5},   {1.5, 2.0},  {2.0, 0.75}, {0.75, 1.0},
                                               {1.005, 1.5}, {2.5, 0.75}, {0.5, 0.75}, {3.0, 0.75}};
    for (const auto& [from, to] : cases)
        EXPECT_EQ(Header::nextZoom(from), to) << from;
}

TEST(Header, ButtonsSwitchHelpAndStepTheZoom)
{
    test::IvraEditor editor;
    WidgetHost& host = editor.view->host;
    editor.run({press(560, 24), release()}); // "?" at 544..576
    EXPECT_TRUE(host.helpMode());
    editor.run({press(600, 24), release()}); // the zoom button at 584..640, in help mode too
    EXPECT_EQ(editor.ivra->session().editorSettings().zoom, 1.5);
    editor.run({press(580, 24), release(), press(560, 6), release()}); // between the buttons; above them
    EXPECT_TRUE(host.helpMode());
    EXPECT_EQ(editor.ivra->session().editorSettings().zoom, 1.5);
    editor.run({press(560, 24), release()});
    EXPECT_FALSE(host.helpMode());
    EXPECT_EQ(editor.undoSteps(), 0u); // neither button is a change of the setting
}

TEST(Field, NumberHasTwoDigitsAtLeast)
{
    EXPECT_EQ(Field({}, "Output", 1).number, "01");
    EXPECT_EQ(Field({}, "Output", 10).number, "10");
    EXPECT_EQ(Field({}, "Output", 123).number, "123");
}

// A Toggles row of Ivra's parameters in a given width, drawn once so it lays its keys out.
class KeyRowLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!canvas.create(256, 64))
            GTEST_SKIP() << "no headless OpenGL context here";
    }
    Toggles& row(float width)
    {
        rows.push_back(std::make_unique<Toggles>(
            editor.ivra, Rect{10, 10, width, 32},
            std::vector<std::pair<uint32_t, std::string>>{
                {hox::kPhaseLeft, "\xC3\x98L"}, {hox::kPhaseRight, "\xC3\x98R"}, {hox::kSwap, ""}}));
        canvas.begin(0);
        rows.back()->draw(canvas.context());
        canvas.end();
        return *rows.back();
    }
    float captions(float extraPerKey, float least = 0.0f)
    {
        float sum = 0.0f;
        for (const char* caption : {"\xC3\x98L", "\xC3\x98R", "Swap"})
            sum += std::max(captionWidth(canvas.context(), caption), least) + extraPerKey;
        return sum;
    }
    static float spanOf(const Toggles& r) { return r.keyRects.back().x + r.keyRects.back().w - r.keyRects.front().x; }

    test::IvraEditor editor;
    test::HeadlessCanvas canvas;
    std::vector<std::unique_ptr<Toggles>> rows;
};

TEST_F(KeyRowLayout, NaturalKeysFollowTheirCaptionsAndFillTheRow)
{
    const Toggles& r = row(160);
    ASSERT_FALSE(r.compact);
    EXPECT_NEAR(spanOf(r), 160.0f, 1e-3);
    // The spare width is shared evenly, so widths differ exactly as the captions do.
    const float swap = captionWidth(canvas.context(), "Swap");
    const float phase = captionWidth(canvas.context(), "\xC3\x98L");
    EXPECT_NEAR(r.keyRects[2].w - r.keyRects[0].w, swap - phase, 1e-3);
    EXPECT_NEAR(r.keyRects[1].x - (r.keyRects[0].x + r.keyRects[0].w), 8.0f, 1e-4);
}

TEST_F(KeyRowLayout, CompactWhenTheNaturalSizesDoNotFit)
{
    const float width = (captions(30) + captions(16, 8)) / 2 + 16; // between the two needs
    const Toggles& r = row(width);
    EXPECT_TRUE(r.compact);
    EXPECT_NEAR(spanOf(r), width, 1e-3);
    EXPECT_GT(r.keyRects[2].w, r.keyRects[0].w);
}

TEST_F(KeyRowLayout, EqualWidthsWhenEvenCompactKeysDoNotFit)
{
    const Toggles& r = row(60);
    for (const Rect& key : r.keyRects)
        EXPECT_NEAR(key.w, (60.0f - 16.0f) / 3.0f, 1e-4);
    EXPECT_NEAR(spanOf(r), 60.0f, 1e-4);
}

TEST_F(KeyRowLayout, CompactLampSitsAboveItsCaption)
{
    editor.ivra->params().set(hox::kSwap, 1);
    const float width = (captions(30) + captions(16, 8)) / 2 + 16;
    Toggles& r = row(width);
    ASSERT_TRUE(r.compact);
    const Rect face = faceRect(r.keyRects[2]);
    const test::Rgba lamp = canvas.pixel(int(face.x + face.w / 2), int(face.y + 0.3f * face.h));
    EXPECT_TRUE(test::near(lamp, test::rgbaOf(currentTheme().accent), 10)) << lamp;
}

} // namespace
} // namespace vel::ui
