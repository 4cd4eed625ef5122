// NanoVG's OpenGL 3 back end and framebuffer utilities, compiled once, calling through our loader.
//
// The back end is configured here by hand rather than through NANOVG_GL3_IMPLEMENTATION, which
// also switches on a uniform buffer for the per-call paint data. Mesa's software renderer pays
// dearly for rebinding a range of that buffer on every draw call (about 50 microseconds each,
// which put a whole editor frame above 6 ms), while plain uniform arrays cost it almost nothing;
// the shaders compute the same colours either way.
#define NANOVG_GL3 1
#define NANOVG_GL_IMPLEMENTATION 1
#include "vel/platform/gl_loader.h"

// The editor repaints only damaged pixels by leaving the scissor test on around a frame; the
// back end switches it off before it draws, so here that one switch is ignored. Nothing in the
// back end switches it on, and the editor switches it off again after each frame.
static void APIENTRY velDisableKeepingScissor(GLenum capability)
{
    if (capability != GL_SCISSOR_TEST)
        ::vel::platform::glFunctions.Disable(capability);
}
#undef glDisable
#define glDisable velDisableKeepingScissor

#include <nanovg.h>
#include <nanovg_gl.h>
#include <nanovg_gl_utils.h>
