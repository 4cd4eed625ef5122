#pragma once
#include <array>
#include <atomic>
#include <cstdint>

namespace vel {

// One editor change of a parameter, on its way to the host.
struct EditEvent {
    enum Kind : uint8_t { GestureBegin = 0, Value = 1, GestureEnd = 2 };
    uint8_t kind = Value;
    uint32_t paramId = 0;
    double value = 0.0;
};

// Single-producer (main thread), single-consumer (whoever flushes) ring of editor edits.
// 512 slots, of which 511 are usable: full when the write index is one behind the read index.
class EditQueue {
public:
    static constexpr uint32_t kSlots = 512;

    // [main-thread] false (and the event dropped) when full.
    bool push(const EditEvent& event)
    {
        uint32_t write = write_.load(std::memory_order_relaxed);
        uint32_t next = (write + 1) % kSlots;
        if (next == read_.load(std::memory_order_acquire))
            return false;
        slots_[write] = event;
        write_.store(next, std::memory_order_release);
        return true;
    }

    // [any-thread] one consumer at a time; false when empty.
    bool pop(EditEvent& event)
    {
        uint32_t read = read_.load(std::memory_order_relaxed);
        if (read == write_.load(std::memory_order_acquire))
            return false;
        event = slots_[read];
        read_.store((read + 1) % kSlots, std::memory_order_release);
        return true;
    }

    bool empty() const { return read_.load(std::memory_order_acquire) == write_.load(std::memory_order_acquire); }

private:
    std::array<EditEvent, kSlots> slots_{};
    std::atomic<uint32_t> write_{0};
    std::atomic<uint32_t> read_{0};
};

} // namespace vel
