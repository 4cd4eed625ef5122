#pragma once
// The plug-in's icon as an SVG file and two 256 by 256 PNG images (transparent and dark
// ground), all in the theme's accent, for the developer's capture tools.
#include "vel/glyph/trace_glyph.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

struct NVGcontext;
struct NVGLUframebuffer;

namespace vel {

struct IconStroke {
    double width;
    double opacity;
};

// 16 faint wide strokes narrowing from 72.96 to 18.96, then the line itself, 15.36 wide. [main-thread]
std::array<IconStroke, 17> iconStrokeStack();

// The SVG document of a glyph in colour 0x00RRGGBB, traced into (32, 32, 192, 192). [main-thread]
std::string iconSvg(glyph::Glyph glyph, uint32_t colour);

// Turns premultiplied RGBA bytes back into straight alpha, in place. [main-thread]
void unpremultiply(std::span<uint8_t> rgba);

// Draws the icon into the 256 by 256 framebuffer, reads it back and writes it as PNG to `path`.
// Binds the framebuffer that was bound before again. False when nothing was written. [main-thread]
bool renderIconPng(NVGcontext* context, NVGLUframebuffer* framebuffer, glyph::Glyph icon, uint32_t accent, bool dark,
                   const std::string& path);

// Writes prefix + ".svg", prefix + ".png" and prefix + "-dark.png"; nothing for an empty icon.
// Failures are silent. [main-thread]
void exportIcons(NVGcontext* context, glyph::Glyph icon, uint32_t accent, const std::string& prefix);

} // namespace vel
