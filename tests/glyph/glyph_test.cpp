/*
 * Checks how glyph outlines become pen calls, SVG path text and NanoVG strokes, without a window.
 * RecordingPen turns the calls of traceGlyph into strings that can be compared as a list. The
 * stroke tests draw into a test::RecordingContext and then read its strokes in the order they were
 * made, widest glow first and the sharp line last.
 */
#include "ivra/icon.h"
#include "tests/glyph/recording_context.h"
#include "vel/glyph/draw_icon.h"
#include "vel/glyph/svg_pen.h"
#include "vel/glyph/trace_glyph.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vel::glyph {
namespace {

// Writes every call as text, points with two decimals.
class RecordingPen final : public Pen {
public:
    void moveTo(Point p) override { add("move", {p}); }
    void lineTo(Point p) override { add("line", {p}); }
    void quadTo(Point c, Point p) override { add("quad", {c, p}); }
    void cubicTo(Point c1, Point c2, Point p) override { add("cubic", {c1, c2, p}); }
    std::vector<std::string> calls;

private:
    void add(const char* name, std::initializer_list<Point> points)
    {
        std::ostringstream text;
        // Together with std::fixed this counts decimals, not significant digits, so 110 becomes
        // 110.00.
        text.precision(2);
        text << std::fixed << name;
        for (Point p : points)
            text << ' ' << p.x << ',' << p.y;
        calls.push_back(text.str());
    }
};

TEST(SvgPen, MoveAndLineGiveThePathData)
{
    SvgPen pen;
    EXPECT_EQ(pen.pathData(), "");
    pen.moveTo({128.0f, 47.36f});
    pen.lineTo({128.0f, 108.8f});
    EXPECT_EQ(pen.pathData(), "M 128.00 47.36 L 128.00 108.80");
    // The pen keeps adding after pathData has been read; the first two commands stay in the text.
    pen.quadTo({1.0f, 2.0f}, {3.0f, 4.0f});
    pen.cubicTo({-1.0f, 0.0f}, {5.5f, 6.25f}, {7.0f, 8.0f});
    EXPECT_EQ(pen.pathData(), "M 128.00 47.36 L 128.00 108.80 Q 1.00 2.00 3.00 4.00 C -1.00 0.00 5.50 6.25 7.00 8.00");
}

TEST(TraceGlyph, MapsEveryPointIntoTheBoxAndSkipsUnknownKinds)
{
    // A command holds its end point first and its control points after it, while the pen takes the
    // end point last. A point maps to 10 + 100x and 20 + 50y, so the quad's control point
    // 0.25,0.75 becomes 35,57.5.
    const GlyphCommand glyph[] = {
        {GlyphCommand::Move, {0.0f, 0.0f}, {}, {}},
        {7, {0.5f, 0.5f}, {}, {}}, // unknown: skipped, the line below still follows
        {GlyphCommand::Line, {1.0f, 0.5f}, {}, {}},
        {GlyphCommand::Quad, {0.5f, 1.0f}, {0.25f, 0.75f}, {}},
        {GlyphCommand::Cubic, {1.0f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}},
    };
    RecordingPen pen;
    traceGlyph(glyph, {10.0f, 20.0f, 100.0f, 50.0f}, pen);
    const std::vector<std::string> expected = {
        "move 10.00,20.00",
        "line 110.00,45.00",
        "quad 35.00,57.50 60.00,70.00",
        "cubic 10.00,70.00 110.00,20.00 110.00,70.00",
    };
    EXPECT_EQ(pen.calls, expected);
}

TEST(GlowStroke, StrokesThreeTimesWithGlowAndOnceWithout)
{
    // The expected glow widths fit line * (1 + 8 * glow) and line * (1 + 3 * glow), with opacities
    // 0.07 * glow and 0.2 * glow: at 0.5 that is 9.6 and 4.8, 0.035 and 0.1.
    struct Case {
        float glow;
        std::vector<std::pair<float, float>> strokes; // width, opacity
    };
    // The header's icon: box 24, line 1.92.
    const Case cases[] = {
        {0.5f, {{9.6f, 0.035f}, {4.8f, 0.1f}, {1.92f, 0.8f}}},
        {1.0f, {{17.28f, 0.07f}, {7.68f, 0.2f}, {1.92f, 0.8f}}},
        {0.0f, {{1.92f, 0.8f}}},
    };
    for (const Case& c : cases) {
        test::RecordingContext recorder;
        ASSERT_NE(recorder.context(), nullptr);
        nvgBeginPath(recorder.context());
        nvgMoveTo(recorder.context(), 0, 0);
        nvgLineTo(recorder.context(), 10, 0);
        // An opacity below 1 shows that the glow replaces the alpha rather than multiplying it.
        glowStroke(recorder.context(), nvgRGBAf(0.0f, 0.7f, 0.75f, 0.8f), 1.92f, c.glow);
        ASSERT_EQ(recorder.strokes.size(), c.strokes.size()) << "glow " << c.glow;
        for (size_t i = 0; i < c.strokes.size(); ++i) {
            EXPECT_NEAR(recorder.strokes[i].width, c.strokes[i].first, 1e-5) << "glow " << c.glow << " stroke " << i;
            EXPECT_NEAR(recorder.strokes[i].colour.a, c.strokes[i].second, 1e-6)
                << "glow " << c.glow << " stroke " << i;
            EXPECT_FLOAT_EQ(recorder.strokes[i].colour.g, 0.7f);
        }
    }
}

TEST(DrawIcon, StrokesTheWholeIconWithTheHeaderGlow)
{
    test::RecordingContext recorder;
    ASSERT_NE(recorder.context(), nullptr);
    drawIcon(recorder.context(), hox::ivraIcon(), {16.0f, 12.0f, 24.0f, 24.0f}, nvgRGBAf(0, 0.7f, 0.73f, 1), 0.5f);
    ASSERT_EQ(recorder.strokes.size(), 3u);
    const float widths[] = {9.6f, 4.8f, 1.92f};
    // The sharp line keeps the colour's own alpha, 1 here and 0.8 in the test above.
    const float opacities[] = {0.035f, 0.1f, 1.0f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(recorder.strokes[i].width, widths[i], 1e-5);
        EXPECT_NEAR(recorder.strokes[i].colour.a, opacities[i], 1e-6);
        // The four sub-paths are stroked as one path; drawing them one by one would record more
        // strokes with fewer paths in them.
        EXPECT_EQ(recorder.strokes[i].paths, 4) << "two stems, the rectangle and the bar";
    }
}

} // namespace
} // namespace vel::glyph
