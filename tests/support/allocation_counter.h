#pragma once
#include <atomic>

// Counts the heap allocations of the whole process, the plug-in included, while counting is
// on. The hooks that call countAllocation are in allocation_hooks_*.cpp, chosen by CMake.
namespace vel::testing {

namespace detail {
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};
} // namespace detail

// Called by the hooks on every allocation.
inline void countAllocation()
{
    if (detail::counting.load(std::memory_order_relaxed))
        detail::allocations.fetch_add(1, std::memory_order_relaxed);
}

// Starts counting from zero; neither call allocates.
inline void startCountingAllocations()
{
    detail::allocations.store(0, std::memory_order_relaxed);
    detail::counting.store(true, std::memory_order_relaxed);
}

// Stops counting; the allocations since the start.
inline long stopCountingAllocations()
{
    detail::counting.store(false, std::memory_order_relaxed);
    return detail::allocations.load(std::memory_order_relaxed);
}

} // namespace vel::testing
