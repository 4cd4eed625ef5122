// NanoVG's OpenGL 3 back end and framebuffer utilities, compiled once, calling through our loader.
#define NANOVG_GL3_IMPLEMENTATION 1
#include "vel/platform/gl_loader.h"

#include <nanovg.h>
#include <nanovg_gl.h>
#include <nanovg_gl_utils.h>
