#include "vel/gfx/gl_backend.h"

namespace vel {

NVGcontext* createNanoVg() // [main-thread]
{
    if (!platform::loadGlFunctions())
        return nullptr;
    // Entry points load even with no context current; NanoVG's own failure path would then
    // read memory it never set, so it is asked only when a context answers.
    if (!glGetString(GL_VERSION))
        return nullptr;
    return nvgCreateGL3(NVG_ANTIALIAS | NVG_STENCIL_STROKES);
}

void deleteNanoVg(NVGcontext* context) // [main-thread]
{
    if (context)
        nvgDeleteGL3(context);
}

uint32_t boundFramebuffer()
{
    if (!platform::glFunctionsLoaded())
        return 0;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return static_cast<uint32_t>(framebuffer);
}

void bindFramebuffer(uint32_t framebuffer)
{
    if (platform::glFunctionsLoaded())
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

} // namespace vel
