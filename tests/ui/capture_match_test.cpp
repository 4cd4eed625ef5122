// The Windows build's editor capture under Wine against the native build's capture of the same
// setting: the same pixels up to antialiasing. The meter section is left out, since its
// segments follow the live audio thread of each run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/gfx/png_reader.h"

namespace vel::testing {
namespace {

constexpr int kMeterSectionLeft = 536;

TEST(CaptureMatch, WindowsEditorDrawsAsTheNativeOne)
{
    const char* native = std::getenv("VEL_SHOT_NATIVE");
    const char* windows = std::getenv("VEL_SHOT_WINDOWS");
    ASSERT_TRUE(native && windows) << "VEL_SHOT_NATIVE and VEL_SHOT_WINDOWS name the two captures";
    vel::test::PngImage a, b;
    ASSERT_TRUE(vel::test::readPng(native, a)) << native;
    ASSERT_TRUE(vel::test::readPng(windows, b)) << windows;
    ASSERT_EQ(a.width, 984) << "Ivra at zoom 1.5";
    ASSERT_EQ(a.height, 540);
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);
    const int right = static_cast<int>(kMeterSectionLeft * 1.5);
    long compared = 0, different = 0, lit = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < right; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
            int worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
            ++compared;
            different += worst > 32;
            lit += a.rgba[i] + a.rgba[i + 1] + a.rgba[i + 2] > 120;
        }
    std::printf("%ld of %ld pixels left of the meters differ by more than 32\n", different, compared);
    EXPECT_GT(lit, compared / 50) << "the native capture shows an editor, not an empty frame";
    EXPECT_LT(different, compared / 200) << different << " of " << compared << " pixels differ by more than 32";
}

} // namespace
} // namespace vel::testing
