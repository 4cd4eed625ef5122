/*
 * Checks the arguments and passes the pixels to stb_image_write, which is compiled into this
 * source with static linkage.
 */
#include "vel/gfx/png_file.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace vel {

bool writePngFile(const std::string& path, int width, int height, const uint8_t* rgba, bool flipRows)
{
    if (width <= 0 || height <= 0 || !rgba)
        return false;
    // The flip flag is library-wide state, so every call sets it.
    stbi_flip_vertically_on_write(flipRows ? 1 : 0);
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

} // namespace vel
