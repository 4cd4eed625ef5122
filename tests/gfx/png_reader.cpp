/*
 * Decodes an image file with stb_image into RGBA bytes, four per pixel however many channels the
 * file has.
 */
#include "tests/gfx/png_reader.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace vel::test {

bool readPng(const std::string& path, PngImage& image)
{
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data)
        return false;
    image.width = w;
    image.height = h;
    image.channels = n;
    // The copy must come before the free.
    image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

} // namespace vel::test
