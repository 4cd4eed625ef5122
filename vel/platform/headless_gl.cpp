#include "vel/platform/headless_gl.h"

#include "vel/platform/gl_loader.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace vel::platform {

namespace {

EGLDisplay surfacelessDisplay()
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return EGL_NO_DISPLAY;
    return display;
}

} // namespace

HeadlessGl::~HeadlessGl() { release(); }

bool HeadlessGl::create(int width, int height)
{
    release();
    if (width <= 0 || height <= 0)
        return false;

    EGLDisplay dpy = surfacelessDisplay();
    if (dpy == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API))
        return false;

    // The drawing goes to our own framebuffer, so any config that renders OpenGL will do; some
    // drivers offer none at all on this platform and take a context without one.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1)
        config = nullptr;

    const EGLint contextAttribs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT)
        return false;
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        eglDestroyContext(dpy, ctx);
        return false;
    }
    display = dpy;
    context = ctx;
    w = width;
    h = height;

    if (!loadGlFunctions()) {
        release();
        return false;
    }

    if (!buffers.create(width, height)) {
        release();
        return false;
    }
    glViewport(0, 0, width, height);
    return true;
}

void HeadlessGl::bindFramebuffer() const
{
    if (!context)
        return;
    // The framebuffer's name means something only in its own context: with several of them
    // (two canvases compared), another may be current.
    if (eglGetCurrentContext() != static_cast<EGLContext>(context))
        eglMakeCurrent(static_cast<EGLDisplay>(display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                       static_cast<EGLContext>(context));
    glBindFramebuffer(GL_FRAMEBUFFER, buffers.framebuffer);
}

std::vector<uint8_t> HeadlessGl::readPixels() const
{
    if (!context)
        return {};
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(topDown.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(h - 1 - y) * row, row);
    return topDown;
}

void HeadlessGl::release()
{
    if (!context)
        return;
    auto dpy = static_cast<EGLDisplay>(display);
    if (eglGetCurrentContext() == static_cast<EGLContext>(context) && glFunctionsLoaded()) {
        buffers.destroy();
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(dpy, static_cast<EGLContext>(context));
    // The display stays initialised: it is shared by every context of the process.
    display = nullptr;
    context = nullptr;
    buffers.forget();
    w = h = 0;
}

} // namespace vel::platform
