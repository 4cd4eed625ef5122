#include "vel/gfx/kept_frame.h"

#include "vel/platform/gl_loader.h"

namespace vel {

bool KeptFrame::ensure(int w, int h)
{
    if (framebuffer && w == width && h == height)
        return false;
    release();
    if (w <= 0 || h <= 0 || !platform::glFunctionsLoaded())
        return true;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete)
        release();
    width = w;
    height = h;
    return true;
}

void KeptFrame::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer); }

void KeptFrame::presentTo(uint32_t target) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void KeptFrame::release()
{
    if (platform::glFunctionsLoaded()) {
        if (framebuffer)
            glDeleteFramebuffers(1, &framebuffer);
        if (colour)
            glDeleteRenderbuffers(1, &colour);
        if (depthStencil)
            glDeleteRenderbuffers(1, &depthStencil);
    }
    forget();
}

} // namespace vel
