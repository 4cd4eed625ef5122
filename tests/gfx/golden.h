#pragma once
// Golden pictures for pixel tests: a drawn frame is compared with a PNG kept in the source tree,
// with room for antialiasing that differs between renderers.
#include "tests/gfx/headless_canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel::test {

struct GoldenResult {
    bool matched = false;
    std::string message; // why not, and where the drawn picture was written
};

// Compares top-down RGBA pixels with the golden file `folder`/`name`.png: every channel within
// `tolerance`, except at most `looseFraction` of the pixels. With VEL_UPDATE_GOLDEN=1 in the
// environment the file is (re)written from the pixels instead, and the result is a match.
// On a mismatch the drawn picture goes to $VEL_TEST_TMP/`name`.png for a look.
GoldenResult compareGolden(const std::string& folder, const std::string& name, int width, int height,
                           const std::vector<uint8_t>& rgba, int tolerance = 24, double looseFraction = 0.002);

// The canvas's last frame.
inline GoldenResult compareGolden(const std::string& folder, const std::string& name, const HeadlessCanvas& canvas)
{
    return compareGolden(folder, name, canvas.width(), canvas.height(), canvas.pixels());
}

} // namespace vel::test
