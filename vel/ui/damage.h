#pragma once
// What changed on screen since the kept frame: nothing, some logical rectangles (held as the one
// box that covers them), or everything.
#include "vel/geom/rect.h"
#include "vel/platform/pixel_box.h"

namespace vel::ui {

using platform::PixelBox;

// [main-thread] every operation.
class Damage {
public:
    // How far antialiased edges and strokes may reach past a widget's bounds, in logical units.
    static constexpr float margin = 2.0f;

    void addAll() { all = true; }
    void add(const Rect& logical);
    void add(const Damage& other);
    void clear() { all = false, any = false; }

    bool everything() const { return all; }
    bool nothing() const { return !all && !any; }
    // The covering box grown by the margin, scaled by the zoom, rounded out to whole pixels and
    // clamped to a frame of width x height; the whole frame when everything changed.
    PixelBox pixels(double zoom, int width, int height) const;

private:
    bool all = true; // a new editor has nothing on screen yet
    bool any = false;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

} // namespace vel::ui
