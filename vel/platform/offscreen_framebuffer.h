#pragma once
// A framebuffer of its own for drawing off screen: RGBA8 colour and a depth-stencil buffer
// (NanoVG's fills need the stencil), for the editor's kept frame and the headless context.
#include <cstdint>

namespace vel::platform {

// [main-thread] every operation, with the GL context current.
struct OffscreenFramebuffer {
    // With a context current and its functions loaded: makes the buffers width x height and
    // leaves the framebuffer bound. False, with nothing made, when the driver cannot.
    bool create(int width, int height);
    // Deletes them, with their context current.
    void destroy();
    // Drops the names without deleting them: their context is gone, another may reuse them.
    void forget() { framebuffer = colour = depthStencil = 0; }

    uint32_t framebuffer = 0;
    uint32_t colour = 0;
    uint32_t depthStencil = 0;
};

} // namespace vel::platform
