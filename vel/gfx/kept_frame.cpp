/*
 * Manages an offscreen copy of the frame: ensure remakes it when the size changes, bind directs
 * drawing into it, and presentTo copies pixels out at unchanged position and scale.
 */
#include "vel/gfx/kept_frame.h"

#include "vel/platform/gl_loader.h"

namespace vel {

bool KeptFrame::ensure(int w, int h)
{
    if (buffers.framebuffer && w == width && h == height)
        return false;
    release();
    // Returns true with no framebuffer made, so callers must check ready() as well before drawing
    // into it.
    if (w <= 0 || h <= 0 || !platform::glFunctionsLoaded())
        return true;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    buffers.create(w, h);
    // Puts the caller's framebuffer binding back after creation.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    width = w;
    height = h;
    return true;
}

void KeptFrame::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, buffers.framebuffer); }

void KeptFrame::presentTo(uint32_t target, int x, int y, int w, int h) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, buffers.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void KeptFrame::release()
{
    if (platform::glFunctionsLoaded())
        buffers.destroy();
    forget();
}

} // namespace vel
