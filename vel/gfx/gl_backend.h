#pragma once
// NanoVG's OpenGL 3 back end and its framebuffer utilities, over our own GL loader.
#include "vel/platform/gl_loader.h"

#include <nanovg.h>
#ifndef NANOVG_GL3
#define NANOVG_GL3 1
#endif
#include <nanovg_gl.h>
#include <nanovg_gl_utils.h>

#include <cstdint>

namespace vel {

// A NanoVG context with antialiasing and stencil strokes on the OpenGL context current on this
// thread; null when the GL entry points cannot be loaded or the back end fails. [main-thread]
NVGcontext* createNanoVg();
void deleteNanoVg(NVGcontext* context); // [main-thread]

// The framebuffer bound now, to bind again after drawing offscreen. [main-thread] both.
uint32_t boundFramebuffer();
void bindFramebuffer(uint32_t framebuffer);

} // namespace vel
