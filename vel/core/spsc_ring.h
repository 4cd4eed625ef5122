#pragma once
#include <array>
#include <atomic>
#include <cstdint>

namespace vel {

// A fixed ring from one producer thread at a time to one consumer at a time: no allocation, no
// lock, so the audio thread may be either end. Slots - 1 items fit: it is full when the write
// index is one behind the read index.
template <typename T, uint32_t Slots> class SpscRing {
public:
    static constexpr uint32_t kSlots = Slots;

    // [producer] false (and the item dropped) when full.
    bool push(const T& item)
    {
        const uint32_t write = write_.load(std::memory_order_relaxed);
        const uint32_t next = (write + 1) % kSlots;
        if (next == read_.load(std::memory_order_acquire))
            return false;
        slots_[write] = item;
        write_.store(next, std::memory_order_release);
        return true;
    }

    // [consumer] false when empty.
    bool pop(T& item)
    {
        const uint32_t read = read_.load(std::memory_order_relaxed);
        if (read == write_.load(std::memory_order_acquire))
            return false;
        item = slots_[read];
        read_.store((read + 1) % kSlots, std::memory_order_release);
        return true;
    }

    bool empty() const { return read_.load(std::memory_order_acquire) == write_.load(std::memory_order_acquire); }

private:
    std::array<T, kSlots> slots_{};
    std::atomic<uint32_t> write_{0};
    std::atomic<uint32_t> read_{0};
};

} // namespace vel
