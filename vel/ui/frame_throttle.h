#pragma once
// How often the editor draws while something animates: at every tick of the host's timer, or
// at every second one when frames have become dear. It follows what the last frames really
// cost, both ways: a run of cheap frames after some dear ones (the whole frames of an opening
// editor, a menu painted at zoom 2) brings it back to every tick. The gap between the two
// thresholds keeps it from switching back and forth on frames that cost about the limit.
#include <array>
#include <cstdint>

namespace vel::ui {

class FrameThrottle {
public:
    static constexpr double slowAbove = 0.006; // seconds a frame, over the last frames
    static constexpr double fastBelow = 0.005;
    static constexpr uint32_t window = 8; // frames the decision looks back on

    // [main-thread] A frame drawn, with what it cost (its renderer's work included).
    void frameDrawn(double seconds);
    // 1: every tick; 2: every second tick.
    uint32_t divider() const { return every; }

private:
    std::array<double, window> costs{};
    uint32_t count = 0; // frames seen, up to `window`
    uint32_t next = 0;
    uint32_t sinceSwitch = 0;
    uint32_t every = 1;
};

} // namespace vel::ui
