/*
 * Wraps NanoVG frames around a headless framebuffer: create() comes first, begin() clears and
 * opens a frame, and end() closes it and copies the pixels into image, where pixel() looks them
 * up.
 */
#include "tests/gfx/headless_canvas.h"

#include "vel/gfx/fonts.h"
#include "vel/gfx/gl_backend.h"

#include <cstdlib>

namespace vel::test {

// Runs before the members are destroyed, so gl still exists while NanoVG is deleted.
HeadlessCanvas::~HeadlessCanvas() { deleteNanoVg(nvg); }

bool HeadlessCanvas::create(int pixelWidth, int pixelHeight)
{
    if (!gl.create(pixelWidth, pixelHeight))
        return false;
    nvg = createNanoVg();
    return nvg && registerFonts(nvg);
}

void HeadlessCanvas::begin(uint32_t background, float ratio)
{
    gl.bindFramebuffer();
    glViewport(0, 0, gl.width(), gl.height());
    glClearColor(((background >> 16) & 255) / 255.0f, ((background >> 8) & 255) / 255.0f, (background & 255) / 255.0f,
                 1.0f);
    // NanoVG fills concave shapes through the stencil buffer, so leftovers would spoil the next
    // frame.
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    nvgBeginFrame(nvg, gl.width() / ratio, gl.height() / ratio, ratio);
}

void HeadlessCanvas::end()
{
    // NanoVG issues its queued drawing only here, so the pixels must be read afterwards.
    nvgEndFrame(nvg);
    image = gl.readPixels();
}

void HeadlessCanvas::readBack() { image = gl.readPixels(); }

Rgba HeadlessCanvas::pixel(int x, int y) const
{
    // Unchecked, so x and y must lie inside an image already read back.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(gl.width()) + static_cast<size_t>(x)) * 4;
    return {image[i], image[i + 1], image[i + 2], image[i + 3]};
}

bool near(const Rgba& a, const Rgba& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

Rgba rgbaOf(uint32_t rgb)
{
    return {static_cast<int>((rgb >> 16) & 255), static_cast<int>((rgb >> 8) & 255), static_cast<int>(rgb & 255), 255};
}

} // namespace vel::test
