#pragma once
// Waiting in tests for what a real window, a timer or another thread or process brings. A test
// waits for the effect itself (an event seen, a value changed, a frame drawn); the deadline
// only turns a hang into a failure, so it is far beyond what any loaded machine needs.
#include <chrono>
#include <thread>

namespace vel::testing {

inline constexpr double kHangSeconds = 60.0;

class Deadline {
public:
    explicit Deadline(double seconds = kHangSeconds)
        : end_(std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)))
    {}
    bool passed() const { return std::chrono::steady_clock::now() > end_; }

private:
    std::chrono::steady_clock::time_point end_;
};

// Calls step() until done() holds; false when the deadline passed first. Between tries it
// sleeps a moment, which leaves the cores to the X server or the process being waited on.
template <typename Done, typename Step> bool waitUntil(Done done, Step step, double seconds = kHangSeconds)
{
    const Deadline deadline(seconds);
    while (!done()) {
        if (deadline.passed())
            return done();
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

template <typename Done> bool waitUntil(Done done)
{
    return waitUntil(done, [] {});
}

} // namespace vel::testing
