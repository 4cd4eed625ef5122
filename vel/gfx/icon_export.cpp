/*
 * Exports one glyph as an SVG document and as PNG images, drawing the same stack of strokes in
 * both so that they look alike. exportIcons writes the SVG first, as that needs no GL context,
 * then renders both images through one shared framebuffer. Each render clears it, draws with
 * NanoVG, reads the pixels back, converts them to straight alpha and writes the file.
 */
#include "vel/gfx/icon_export.h"

#include "vel/gfx/colour.h"
#include "vel/gfx/gl_backend.h"
#include "vel/gfx/palette.h"
#include "vel/gfx/png_file.h"
#include "vel/glyph/nanovg_pen.h"
#include "vel/glyph/svg_pen.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace vel {

namespace {

constexpr int imageSize = 256;
constexpr Rect iconBox = {32.0f, 32.0f, 192.0f, 192.0f};

void appendFixed(std::string& out, double value, int decimals)
{
    // std::to_chars ignores the locale, so the decimal separator is a point, as SVG requires.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    out.append(buffer, result.ptr);
}

void appendHex6(std::string& out, uint32_t colour)
{
    static constexpr char digits[] = "0123456789abcdef";
    // Starts at the top four of 24 bits, so leading zeros are kept: 0x050505 gives "050505".
    for (int shift = 20; shift >= 0; shift -= 4)
        out += digits[(colour >> shift) & 15];
}

} // namespace

std::array<IconStroke, 17> iconStrokeStack()
{
    std::array<IconStroke, 17> stack{};
    // Each stroke is 3.6 narrower than the one before. Their opacities build up inwards: where all
    // 16 overlap, coverage is 1 - 0.95^16, about 0.56, which makes a soft glow.
    for (int i = 0; i < 16; ++i)
        stack[static_cast<size_t>(i)] = {(1.0 - i / 16.0) * 57.6 + 15.36, 0.05};
    // Last in the stack, so the opaque line is painted over the glow.
    stack[16] = {15.36, 1.0};
    return stack;
}

std::string iconSvg(glyph::Glyph glyph, uint32_t colour)
{
    glyph::SvgPen pen;
    glyph::traceGlyph(glyph, iconBox, pen);
    const std::string& d = pen.pathData();

    const std::string size = std::to_string(imageSize);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
                      "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
    svg += "<g fill=\"none\" stroke=\"#";
    appendHex6(svg, colour & 0xFFFFFF);
    svg += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    // The path is traced once and its data repeated in every element; only width and opacity
    // differ.
    for (const IconStroke& stroke : iconStrokeStack()) {
        svg += "<path stroke-width=\"";
        appendFixed(svg, stroke.width, 2);
        svg += "\" stroke-opacity=\"";
        appendFixed(svg, stroke.opacity, 3);
        svg += "\" d=\"";
        svg += d;
        svg += "\"/>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

void unpremultiply(std::span<uint8_t> rgba)
{
    // The bound skips an incomplete pixel at the end of the span.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        // Alpha 0 would divide by zero, and at 255 both forms are equal.
        if (a == 0 || a == 255)
            continue;
        for (size_t c = 0; c < 3; ++c) {
            // The division rounds down: 64 at alpha 128 gives 127. A channel above its alpha would
            // pass 255, as 130 at alpha 128 gives 258, hence the cap.
            const unsigned v = rgba[i + c] * 255u / a;
            rgba[i + c] = static_cast<uint8_t>(v > 255u ? 255u : v);
        }
    }
}

bool renderIconPng(NVGcontext* context, NVGLUframebuffer* framebuffer, glyph::Glyph icon, uint32_t accent, bool dark,
                   const std::string& path) // [main-thread]
{
    if (!context || !framebuffer)
        return false;
    const uint32_t previous = boundFramebuffer();
    nvgluBindFramebuffer(framebuffer);
    glViewport(0, 0, imageSize, imageSize);
    // Transparent black leaves the ground empty unless dark is set, and removes what an earlier
    // render left. The stencil is cleared too, since NanoVG's fills and stencil strokes rely on it
    // starting at zero.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    nvgBeginFrame(context, imageSize, imageSize, 1.0f);
    if (dark) {
        nvgBeginPath(context);
        nvgRect(context, 0.0f, 0.0f, imageSize, imageSize);
        nvgFillColor(context, rgbColour(palette::well));
        nvgFill(context);
    }
    const NVGcolor colour = rgbColour(accent);
    nvgSave(context);
    nvgBeginPath(context);
    glyph::NanoVgPen pen(context);
    glyph::traceGlyph(icon, iconBox, pen);
    nvgLineCap(context, NVG_ROUND);
    nvgLineJoin(context, NVG_ROUND);
    // nvgStroke keeps the current path, so one trace serves all the strokes.
    for (const IconStroke& stroke : iconStrokeStack()) {
        nvgStrokeWidth(context, static_cast<float>(stroke.width));
        nvgStrokeColor(context, nvgTransRGBAf(colour, static_cast<float>(stroke.opacity)));
        nvgStroke(context);
    }
    nvgRestore(context);
    // NanoVG queues its drawing until here, so the pixels can be read only afterwards.
    nvgEndFrame(context);

    std::vector<uint8_t> pixels(static_cast<size_t>(imageSize) * imageSize * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, imageSize, imageSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    bindFramebuffer(previous);

    unpremultiply(pixels);
    // glReadPixels delivers the bottom row first, so the rows are flipped on writing.
    return writePngFile(path, imageSize, imageSize, pixels.data(), true);
}

void exportIcons(NVGcontext* context, glyph::Glyph icon, uint32_t accent, const std::string& prefix) // [main-thread]
{
    if (icon.empty())
        return;
    // Text mode: line feeds become CR LF on Windows.
    if (std::FILE* file = std::fopen((prefix + ".svg").c_str(), "w")) {
        const std::string svg = iconSvg(icon, accent);
        std::fwrite(svg.data(), 1, svg.size(), file);
        std::fclose(file);
    }
    if (!context)
        return;
    NVGLUframebuffer* framebuffer = nvgluCreateFramebuffer(context, imageSize, imageSize, 0);
    if (!framebuffer)
        return;
    // The results are ignored, so the dark image is tried even when the first one fails.
    renderIconPng(context, framebuffer, icon, accent, false, prefix + ".png");
    renderIconPng(context, framebuffer, icon, accent, true, prefix + "-dark.png");
    nvgluDeleteFramebuffer(framebuffer);
}

} // namespace vel
