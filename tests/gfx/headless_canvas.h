#pragma once
// A NanoVG context with the fonts registered, drawing into a headless framebuffer, for pixel tests.
#include "vel/platform/headless_gl.h"

#include <nanovg.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace vel::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

class HeadlessCanvas {
public:
    HeadlessCanvas() = default;
    ~HeadlessCanvas();

    // Context, NanoVG and fonts; false when any of them failed.
    bool create(int pixelWidth, int pixelHeight);
    NVGcontext* context() const { return nvg; }

    // Clears to an opaque colour (0x00RRGGBB) and begins a frame at the given pixel ratio.
    void begin(uint32_t background, float ratio = 1.0f);
    // Ends the frame and reads the pixels back.
    void end();
    // Reads back what someone else drew into the canvas's framebuffer.
    void readBack();
    // Binds the canvas's framebuffer, for drawing code that draws into whatever is bound.
    void bind() const { gl.bindFramebuffer(); }

    Rgba pixel(int x, int y) const;
    const std::vector<uint8_t>& pixels() const { return image; }
    bool sameImage(const std::vector<uint8_t>& other) const { return image == other; }

    int width() const { return gl.width(); }
    int height() const { return gl.height(); }

private:
    platform::HeadlessGl gl;
    NVGcontext* nvg = nullptr;
    std::vector<uint8_t> image;
};

// |a - b| <= tolerance on every channel.
bool near(const Rgba& a, const Rgba& b, int tolerance = 2);
Rgba rgbaOf(uint32_t rgb);

inline std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << '(' << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

} // namespace vel::test
