#pragma once
#include <cstdint>
#include <string>

namespace vel {

// Writes 8-bit RGBA pixels, `width` * 4 bytes a row, as a PNG file. With flipRows the last row
// is written first (OpenGL reads pixels bottom-up). False when the file could not be written.
// [main-thread]
bool writePngFile(const std::string& path, int width, int height, const uint8_t* rgba, bool flipRows);

} // namespace vel
