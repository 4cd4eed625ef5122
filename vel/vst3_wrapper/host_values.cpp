#include "vel/vst3_wrapper/host_values.h"

#include <algorithm>

namespace vel::vst3 {

void HostValues::reset(size_t count)
{
    count_ = count;
    values_ = std::make_unique<std::atomic<double>[]>(count);
    taken_ = std::make_unique<double[]>(count);
    points_ = std::make_unique<bool[]>(count); // all false
    for (size_t i = 0; i < count; ++i) {
        values_[i].store(std::nan(""));
        taken_[i] = std::nan("");
    }
    pending_.store(false);
}

void HostValues::set(size_t index, double normalized)
{
    values_[index].store(std::clamp(normalized, 0.0, 1.0), std::memory_order_release);
    pending_.store(true, std::memory_order_release);
}

void HostValues::forgetAll()
{
    for (size_t i = 0; i < count_; ++i)
        values_[i].store(std::nan(""), std::memory_order_release);
}

uint32_t HostValues::takeForBlock(uint32_t room)
{
    if (!pending_.exchange(false, std::memory_order_acq_rel))
        return 0;
    uint32_t waiting = 0;
    for (size_t i = 0; i < count_; ++i) {
        taken_[i] = values_[i].load(std::memory_order_acquire);
        waiting += !std::isnan(taken_[i]) && !points_[i];
    }
    if (waiting <= room)
        return waiting;
    for (size_t i = 0; i < count_; ++i)
        if (!points_[i])
            taken_[i] = std::nan("");
    pending_.store(true, std::memory_order_release);
    return 0;
}

void HostValues::settle(bool delivered)
{
    bool kept = false;
    for (size_t i = 0; i < count_; ++i) {
        points_[i] = false;
        double taken = taken_[i];
        if (std::isnan(taken))
            continue;
        if (delivered)
            values_[i].compare_exchange_strong(taken, std::nan(""), std::memory_order_acq_rel);
        kept |= !delivered;
        taken_[i] = std::nan("");
    }
    if (kept)
        pending_.store(true, std::memory_order_release);
}

} // namespace vel::vst3
