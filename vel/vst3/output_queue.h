// What the plug-in tells its host about parameters (gestures and values) travels from the
// thread that produced it to the main thread here: one producer at a time (the audio thread
// in process, or the main thread in a flush while nothing processes), one consumer (the main
// thread). Fixed slots, no allocation, no lock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace vel::vst3 {

struct OutputEdit {
    enum Kind : uint8_t { Begin, Value, End };
    Kind kind = Value;
    uint32_t id = 0;
    double value = 0.0; // the plain value, for Value
};

class OutputQueue {
public:
    static constexpr uint32_t kSlots = 1024;

    // [audio-thread] or [main-thread] while nothing processes. False when full: the edit is lost.
    bool push(const OutputEdit& edit)
    {
        const uint32_t write = write_.load(std::memory_order_relaxed);
        const uint32_t next = (write + 1) % kSlots;
        if (next == read_.load(std::memory_order_acquire))
            return false;
        slots_[write] = edit;
        write_.store(next, std::memory_order_release);
        return true;
    }

    // [main-thread]
    bool pop(OutputEdit& edit)
    {
        const uint32_t read = read_.load(std::memory_order_relaxed);
        if (read == write_.load(std::memory_order_acquire))
            return false;
        edit = slots_[read];
        read_.store((read + 1) % kSlots, std::memory_order_release);
        return true;
    }

private:
    std::array<OutputEdit, kSlots> slots_{};
    std::atomic<uint32_t> write_{0};
    std::atomic<uint32_t> read_{0};
};

} // namespace vel::vst3
