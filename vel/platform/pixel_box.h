#pragma once
// A box of a frame in whole pixels, y down from the top-left corner, right and bottom edges
// outside: what a frame repainted and what the view puts on screen.
namespace vel::platform {

// [main-thread] every operation.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool covers(int frameWidth, int frameHeight) const
    {
        return left <= 0 && top <= 0 && right >= frameWidth && bottom >= frameHeight;
    }
    bool operator==(const PixelBox&) const = default;
};

} // namespace vel::platform
