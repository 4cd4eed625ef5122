#pragma once
#include <atomic>
#include <cstdint>

namespace hox {

// The four meter cells: the largest absolute sample since the editor last took each one.
// The audio thread raises them once per stretch; the meters exchange them with 0.
struct PeakCells {
    std::atomic<float> inPeakL{0.0f};
    std::atomic<float> inPeakR{0.0f};
    std::atomic<float> outPeakL{0.0f};
    std::atomic<float> outPeakR{0.0f};

    // Writes blockPeak only when it is larger than the cell; relaxed, no read-modify-write,
    // since the audio thread is the only writer apart from take. [audio-thread]
    static void raise(std::atomic<float>& cell, float blockPeak)
    {
        if (blockPeak > cell.load(std::memory_order_relaxed))
            cell.store(blockPeak, std::memory_order_relaxed);
    }

    // The cell's value, leaving 0 behind. [thread-safe]
    static float take(std::atomic<float>& cell) { return cell.exchange(0.0f); }
};

static_assert(std::atomic<float>::is_always_lock_free, "meter cells must be lock-free");

} // namespace hox
