#pragma once
// Theme and palette colours as NanoVG colours.
#include "vel/gfx/theme.h"

#include <nanovg.h>

#include <cstdint>

namespace vel {

// [main-thread] everything below.
// 0x00RRGGBB to a NanoVG colour with alpha 1.
inline NVGcolor rgbColour(uint32_t rgb)
{
    return nvgRGBAf(static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
                    static_cast<float>(rgb & 255) / 255.0f, 1.0f);
}

// The role's colour in the current theme.
inline NVGcolor themeColour(ThemeRole role) { return rgbColour(themeRgb(role)); }

} // namespace vel
