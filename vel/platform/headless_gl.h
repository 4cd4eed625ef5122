#pragma once
#include <cstdint>
#include <vector>

#include "vel/platform/offscreen_framebuffer.h"

namespace vel::platform {

// An OpenGL core context with no window and no display server (EGL surfaceless), drawing into
// an offscreen framebuffer with 8 stencil bits. For tests and tools; never part of the plug-in.
// [main-thread] every operation.
class HeadlessGl {
public:
    HeadlessGl() = default;
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    // Creates the context, makes it current, loads the GL entry points and binds a framebuffer
    // of the given pixel size. False when any step fails.
    bool create(int width, int height);

    bool valid() const { return context != nullptr; }
    int width() const { return w; }
    int height() const { return h; }

    // The offscreen framebuffer: the "default" framebuffer of this context.
    uint32_t framebuffer() const { return buffers.framebuffer; }
    // Makes this context current when another is, and binds its framebuffer.
    void bindFramebuffer() const;

    // RGBA bytes of the bound framebuffer, rows from top to bottom (y down, as drawn).
    std::vector<uint8_t> readPixels() const;

private:
    void release();

    void* display = nullptr;
    void* context = nullptr;
    OffscreenFramebuffer buffers;
    int w = 0;
    int h = 0;
};

} // namespace vel::platform
