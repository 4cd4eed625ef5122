#include "vel/gfx/screenshot.h"

#include "vel/gfx/png_file.h"
#include "vel/platform/gl_loader.h"

#include <cstdint>
#include <vector>

namespace vel {

void saveScreenshot(const std::string& path, int width, int height)
{
    if (width <= 0 || height <= 0 || !platform::glFunctionsLoaded())
        return;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL reads bottom-up; the colours are written as read.
    writePngFile(path, width, height, pixels.data(), true);
}

} // namespace vel
