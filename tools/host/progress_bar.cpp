/*
 * Draws a throttled text bar on standard error by rewriting one line with a carriage return. Each
 * update decides from the clock whether to draw, and a flag remembers whether a bar is on screen,
 * so finish, which the destructor also calls, has nothing to clear when none was drawn.
 */
#include "tools/host/progress_bar.h"

#include <cstdio>
#include <string>

#include "vel/platform/terminal.h"

namespace vel::host {
namespace {

constexpr auto kQuietStart = std::chrono::milliseconds(300);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
constexpr int kWidth = 32;

} // namespace

ProgressBar::ProgressBar(uint64_t total, double framesPerSecond)
    : total_(total),
      rate_(framesPerSecond),
      enabled_(total > 0 && platform::standardErrorIsTerminal()),
      start_(Clock::now()),
      lastDraw_(start_)
{}

void ProgressBar::update(uint64_t done)
{
    if (!enabled_)
        return;
    Clock::time_point now = Clock::now();
    // The redraw interval counts only after a first draw, so the bar appears at the first update
    // past the quiet start.
    if (now - start_ < kQuietStart || (drawn_ && now - lastDraw_ < kRedrawEvery))
        return;
    lastDraw_ = now;
    // Capping at 1 keeps the fill within kWidth, so the dash count cannot go negative. With 24000
    // of 96000 frames done, the part is 0.25: 8 hashes, 24 dashes, 25 %.
    double part = done >= total_ ? 1.0 : static_cast<double>(done) / static_cast<double>(total_);
    int filled = static_cast<int>(part * kWidth);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '-');
    std::fprintf(stderr, "\rrendering [%s] %3d %%  %.1f of %.1f s", bar.c_str(), static_cast<int>(part * 100.0),
                 static_cast<double>(done) / rate_, static_cast<double>(total_) / rate_);
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressBar::finish()
{
    if (!drawn_)
        return;
    std::fprintf(stderr, "\r%*s\r", 72, "");
    std::fflush(stderr);
    drawn_ = false;
}

} // namespace vel::host
