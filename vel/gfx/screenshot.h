#pragma once
#include <string>

namespace vel {

// Writes what the bound framebuffer holds now (before the swap: the frame just drawn) as a PNG
// of width by height pixels, top row first. A failed write is silent: capture is a developer's
// tool and an unwritable path simply yields no file. [main-thread]
void saveScreenshot(const std::string& path, int width, int height);

} // namespace vel
