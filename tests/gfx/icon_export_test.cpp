/*
 * Checks the icon export at three levels: the SVG text against a document put together here, the
 * unpremultiply step on single pixels, and the files exportIcons writes, read back from a scratch
 * folder. Only the file tests need OpenGL, so only they use the IconExport fixture. Its canvas is
 * 64 by 64 while the exported PNGs must be 256 by 256, so the export can't depend on the canvas
 * size. scratch() deletes earlier output first, so a file found afterwards comes from the test
 * that looks for it.
 */
#include "ivra/icon.h"
#include "tests/gfx/headless_canvas.h"
#include "tests/gfx/png_reader.h"
#include "tests/support/scratch.h"
#include "vel/gfx/icon_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vel {
namespace {

namespace fs = std::filesystem;

// The path data of Ivra's icon in the box (32, 32, 192, 192).
constexpr const char* ivraPath = "M 128.00 47.36 L 128.00 108.80 M 128.00 170.24 L 128.00 208.64 "
                                 "M 81.92 108.80 L 174.08 108.80 L 174.08 170.24 L 81.92 170.24 L 81.92 108.80 "
                                 "M 104.96 139.52 L 151.04 139.52";

std::string expectedIvraSvg()
{
    // Widest first, because SVG paints later elements on top: sixteen faint strokes shrink by 3.6
    // from 72.96 to 18.96 and add up to a glow, then the line itself, 15.36 wide, covers them at
    // full opacity. The numbers are strings because the digits must match exactly.
    const char* strokes[][2] = {
        {"72.96", "0.050"}, {"69.36", "0.050"}, {"65.76", "0.050"}, {"62.16", "0.050"}, {"58.56", "0.050"},
        {"54.96", "0.050"}, {"51.36", "0.050"}, {"47.76", "0.050"}, {"44.16", "0.050"}, {"40.56", "0.050"},
        {"36.96", "0.050"}, {"33.36", "0.050"}, {"29.76", "0.050"}, {"26.16", "0.050"}, {"22.56", "0.050"},
        {"18.96", "0.050"}, {"15.36", "1.000"},
    };
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        "<g fill=\"none\" stroke=\"#00b4bb\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    for (const auto& s : strokes)
        svg += std::string("<path stroke-width=\"") + s[0] + "\" stroke-opacity=\"" + s[1] + "\" d=\"" + ivraPath +
               "\"/>\n";
    return svg + "</g>\n</svg>\n";
}

std::string readFile(const fs::path& path)
{
    // Binary mode keeps line endings as written. A file that can't be opened gives an empty
    // string, which then fails the comparison.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path scratch(const char* name)
{
    const fs::path dir = vel::testing::scratchFolder("icon_export");
    for (const char* suffix : {".svg", ".png", "-dark.png"})
        fs::remove(dir / (std::string(name) + suffix));
    // The path has no suffix, as exportIcons adds its own to this prefix.
    return dir / name;
}

TEST(IconSvg, IvraIsTheExactDocument) { EXPECT_EQ(iconSvg(hox::ivraIcon(), 0x00B4BB), expectedIvraSvg()); }

TEST(Unpremultiply, DividesOnlyPartlyCoveredPixels)
{
    struct Case {
        uint8_t in[4];
        uint8_t out[4];
    };
    // A partly covered channel becomes value * 255 / alpha, rounded down: 60 * 255 / 128 is 119.5
    // and gives 119. Alpha 0 is left alone, which avoids dividing by zero, and alpha 255 needs no
    // change.
    const Case cases[] = {
        {{60, 60, 60, 128}, {119, 119, 119, 128}},
        {{250, 10, 0, 128}, {255, 19, 0, 128}}, // clamped at 255
        {{9, 8, 7, 0}, {9, 8, 7, 0}},
        {{200, 100, 3, 255}, {200, 100, 3, 255}},
        {{1, 1, 1, 1}, {255, 255, 255, 1}},
    };
    for (const Case& c : cases) {
        // unpremultiply works in place, so it gets a copy and the message can still show the
        // input.
        uint8_t px[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        unpremultiply(px);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(px[i], c.out[i]) << "channel " << i << " of (" << int(c.in[0]) << ", " << int(c.in[1]) << ", "
                                       << int(c.in[2]) << ", " << int(c.in[3]) << ")";
    }
}

class IconExport : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(canvas.create(64, 64)) << "no headless OpenGL context"; }
    test::HeadlessCanvas canvas;
};

TEST_F(IconExport, WritesTheSvgAndBothPngs)
{
    const fs::path prefix = scratch("ivra");
    exportIcons(canvas.context(), hox::ivraIcon(), 0x00B4BB, prefix.string());

    EXPECT_EQ(readFile(prefix.string() + ".svg"), expectedIvraSvg());

    test::PngImage light, dark;
    ASSERT_TRUE(test::readPng(prefix.string() + ".png", light));
    ASSERT_TRUE(test::readPng(prefix.string() + "-dark.png", dark));
    for (const test::PngImage* image : {&light, &dark}) {
        EXPECT_EQ(image->width, 256);
        EXPECT_EQ(image->height, 256);
        EXPECT_EQ(image->channels, 4);
    }
    const auto at = [](const test::PngImage& image, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * 256 + static_cast<size_t>(x)) * 4;
        return test::Rgba{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    };
    // Away from the icon: the corners and the empty quarter beside the upper stem.
    for (auto [x, y] : {std::pair{2, 2}, {253, 2}, {2, 253}, {253, 253}, {60, 40}}) {
        // The point (60, 40) lies in the icon's box but beyond the glow: the widest stroke reaches
        // 72.96 / 2 = 36.48 from the line, so the stem at x 128 stops near 91.5 and the
        // rectangle's top near y 72.3. The light picture is transparent there and the dark one a
        // flat (5, 5, 5), so no tolerance is needed.
        EXPECT_EQ(at(light, x, y).a, 0) << x << ", " << y;
        EXPECT_TRUE(test::near(at(dark, x, y), {5, 5, 5, 255}, 0)) << at(dark, x, y);
    }
    // On the line: the upper stem near its top (y = 47.36 is the cap's centre, so the rows
    // below it are on the line in every picture) and the rectangle's left side.
    const test::Rgba accent{0, 180, 187, 255};
    for (auto [x, y] : {std::pair{128, 70}, {82, 140}}) {
        EXPECT_TRUE(test::near(at(light, x, y), accent)) << at(light, x, y);
        EXPECT_TRUE(test::near(at(dark, x, y), accent)) << at(dark, x, y);
    }
    // Rows are flipped on write: the stems mirror each other, but the rectangle sits low, so
    // its top side (y 108.8) mirrored (y 147.2) falls between the middle bar and the bottom side.
    EXPECT_EQ(at(light, 100, 109).a, 255);
    // Only glow may show here. Sixteen layers at 0.05 add up to 1 - 0.95^16, about 0.56 or an
    // alpha of 143, so 200 separates glow from line; upside down, the top side would give 255.
    EXPECT_LT(at(light, 100, 147).a, 200);
}

TEST_F(IconExport, WritesNothingWithoutAnIcon)
{
    const fs::path prefix = scratch("empty");
    // An empty icon must leave no file behind, not even an SVG without paths.
    exportIcons(canvas.context(), {}, 0x00B4BB, prefix.string());
    for (const char* suffix : {".svg", ".png", "-dark.png"})
        EXPECT_FALSE(fs::exists(prefix.string() + suffix)) << suffix;
}

} // namespace
} // namespace vel
