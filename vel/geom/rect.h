#pragma once

namespace vel {

// A rectangle in logical units, origin top left, y down.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    // Half open: the right and bottom edges lie outside.
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

} // namespace vel
