#pragma once
#include <cstdint>

namespace vel::glyph {

// One entry of a glyph table. Points are in the unit square, x to the right, y downwards;
// control points a kind does not use stay 0.
struct GlyphCommand {
    enum Kind : uint8_t { Move = 0, Line = 1, Quad = 2, Cubic = 3 };

    uint8_t kind = Move;
    float x = 0.0f, y = 0.0f;      // end point
    float c1x = 0.0f, c1y = 0.0f;  // control point of Quad and Cubic
    float c2x = 0.0f, c2y = 0.0f;  // second control point of Cubic
};

}  // namespace vel::glyph
