#pragma once
// One channel of a peak meter: the shown bar and the held peak, both in dB, moved on the editor
// thread from the peak cell the audio thread raises.
#include <atomic>

namespace vel::ui {

struct MeterChannel {
    static constexpr float floorDb = -60.0f;        // the bottom of the scale: nothing lit
    static constexpr float fallDbPerSecond = 24.0f; // for the bar and, after the hold, the held peak
    static constexpr double holdSeconds = 1.5;

    std::atomic<float>* source = nullptr; // linear magnitude; taken and cleared every frame
    float level = floorDb;                // dB, the bar
    float hold = floorDb;                 // dB, the held peak; never below the bar
    double holdTime = 0.0;                // seconds since the hold was last raised

    // [main-thread] Takes the cell (leaving 0 in it) and moves bar and hold on by dt seconds.
    void tick(double dt);

    // [main-thread] More frames would change what is shown.
    bool animating() const;
};

} // namespace vel::ui
