// Values a host set on the controller (setParamNormalized) that the plug-in has not taken yet,
// per parameter index, and their way to the plug-in: the audio thread hands them in with its
// next block and forgets each one delivered unless the host set another meanwhile; the main
// thread hands them over in a flush while nothing processes. getParamNormalized reads them
// first, so a host reads back at once what it set.
#pragma once

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vel::vst3 {

class HostValues {
public:
    // [main-thread] While nothing processes: one slot a parameter, none waiting.
    void reset(size_t count);

    // [thread-safe] The host's word on a parameter, 0..1 (from the audio thread: the points of a
    // block the plug-in could not take).
    void set(size_t index, double normalized);
    // [main-thread] No value waits any more (a block taking them meanwhile may still carry them).
    void forgetAll();
    // [thread-safe] The value waiting for a parameter; NaN for none.
    double waiting(size_t index) const { return values_[index].load(std::memory_order_acquire); }
    bool pending() const { return pending_.load(std::memory_order_acquire); }

    // [main-thread] While nothing processes: hands every waiting value to use(index, value), and
    // forgets it.
    template <typename Use> void drain(Use use)
    {
        if (!pending_.exchange(false, std::memory_order_acq_rel))
            return;
        for (size_t i = 0; i < count_; ++i) {
            const double value = values_[i].exchange(std::nan(""), std::memory_order_acq_rel);
            if (!std::isnan(value))
                use(i, value);
        }
    }

    // [audio-thread] One block's share, in three steps. The block carries the host's own
    // points for a parameter: those alone count, as the host's queue is its word on it and a
    // value set on the controller before (to show its automation there) is older.
    void carriesPoints(size_t index) { points_[index] = true; }
    // Then: how many waiting values the block carries, with room for `room` more events;
    // with room for fewer, none, and they wait for the next block.
    uint32_t takeForBlock(uint32_t room);
    // Those values, in index order.
    template <typename Use> void forEachTaken(Use use) const
    {
        for (size_t i = 0; i < count_; ++i)
            if (!std::isnan(taken_[i]) && !points_[i])
                use(i, taken_[i]);
    }
    // After the block: a delivered value is forgotten unless the host set another meanwhile;
    // a block that failed may not have carried them, so they wait for the next.
    void settle(bool delivered);

private:
    size_t count_ = 0;
    std::unique_ptr<std::atomic<double>[]> values_;
    std::atomic<bool> pending_{false};
    std::unique_ptr<double[]> taken_; // [audio-thread] what the current block carries
    std::unique_ptr<bool[]> points_;  // [audio-thread] the block has the host's points for it
};

} // namespace vel::vst3
