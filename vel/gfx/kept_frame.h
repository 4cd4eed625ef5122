#pragma once
// The editor's last frame, kept in an offscreen framebuffer of the editor's pixel size, so that a
// frame repaints only what changed and the rest is copied as it was.
#include <cstdint>

#include "vel/platform/offscreen_framebuffer.h"

namespace vel {

class KeptFrame {
public:
    KeptFrame() = default;
    // Deletes nothing: the context may be gone, or another current. release() does.
    ~KeptFrame() = default;
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    // All [main-thread], with the GL context current.
    // Makes the frame width x height pixels; true when it was (re)made and so holds nothing yet.
    // `ready` tells whether the framebuffer could be made at all.
    bool ensure(int width, int height);
    bool ready() const { return buffers.framebuffer != 0; }
    void bind() const;
    // Copies the frame into `target` (a framebuffer name, 0 for the window's) and leaves it bound.
    void presentTo(uint32_t target) const { presentTo(target, 0, 0, width, height); }
    // The same for the pixels from (x, y) up, w by h, in GL's rows counted from the bottom.
    void presentTo(uint32_t target, int x, int y, int w, int h) const;
    uint32_t name() const { return buffers.framebuffer; }
    // Deletes the GL objects; before the context goes.
    void release();
    // Drops the names without deleting them: their context is gone, another may reuse them.
    void forget() { buffers.forget(), width = height = 0; }

private:
    platform::OffscreenFramebuffer buffers;
    int width = 0;
    int height = 0;
};

} // namespace vel
