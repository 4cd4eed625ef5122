#pragma once
#include <cstdint>

namespace vel::glyph {

// [main-thread] everything below.
// A point in glyph or target units.
struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// One entry of a glyph table. Points are in the unit square, x to the right, y downwards;
// control points a kind does not use stay 0.
struct GlyphCommand {
    enum Kind : uint8_t { Move = 0, Line = 1, Quad = 2, Cubic = 3 };

    uint8_t kind = Move;
    Point point;    // end point
    Point control1; // control point of Quad and Cubic
    Point control2; // second control point of Cubic
};

} // namespace vel::glyph
