#pragma once
#include <chrono>
#include <cstdint>

namespace vel::host {

// A one-line progress bar on standard error for renders that take a while. It draws only when
// standard error is a terminal, and only once the work has run for a moment, so short runs and
// redirected output stay clean.
class ProgressBar {
public:
    ProgressBar(uint64_t total, double framesPerSecond);
    ~ProgressBar() { finish(); }
    void update(uint64_t done);
    void finish(); // clears the line when something was drawn

private:
    using Clock = std::chrono::steady_clock;
    uint64_t total_;
    double rate_;
    bool enabled_;
    bool drawn_ = false;
    Clock::time_point start_;
    Clock::time_point lastDraw_;
};

} // namespace vel::host
