// The values the plug-in told its host about for one parameter (the editor's edits, on their
// way through the UI to the host's control port) that have not come back in the port yet.
// Hosts write the UI's values into the port late, a run or several later, and may skip some
// (only the latest of an idle's writes, say), but keep their order. So a port value that is one
// of these is the host's echo of an edit the plug-in already made, never a change of the host:
// it and every older value are done with. Fixed room, no allocation: when it overflows the
// oldest value is forgotten, and its echo, if it comes, counts as a change of the host.
#pragma once

#include <array>
#include <cstddef>

namespace vel::lv2 {

// [active ? audio-thread : main-thread] every operation: the run and the flush's edits.
class PendingEchoes {
public:
    static constexpr size_t kCapacity = 32;

    void clear() { count_ = 0; }

    void add(float value)
    {
        if (count_ == kCapacity)
            drop(1);
        values_[count_++] = value;
    }

    // True when `value` is a pending one; it and those written before it are then done with.
    // The oldest match is taken: a drag that passes a value twice leaves the later one pending.
    bool takeEcho(float value)
    {
        for (size_t i = 0; i < count_; ++i)
            if (values_[i] == value) {
                drop(i + 1);
                return true;
            }
        return false;
    }

    size_t size() const { return count_; }

private:
    void drop(size_t n)
    {
        for (size_t i = n; i < count_; ++i)
            values_[i - n] = values_[i];
        count_ -= n;
    }

    std::array<float, kCapacity> values_{};
    size_t count_ = 0;
};

} // namespace vel::lv2
