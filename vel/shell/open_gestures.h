#pragma once
#include <cstdint>
#include <vector>

namespace vel::shell {

// The editor's open gestures, one entry per parameter, as the host is to see them: a gesture
// reaches the host with its first value, so a press that changes nothing sends nothing. Some
// hosts store a value at a gesture's begin (Qtractor its minimum) and apply it at the end, and
// an empty begin and end pair would then set the parameter to that. All main thread.
class OpenGestures {
public:
    explicit OpenGestures(uint32_t count) : open_(count) {}

    // A gesture opens for the parameter at index (gestures on one parameter may nest).
    void open(int32_t index)
    {
        if (valid(index))
            ++open_[static_cast<uint32_t>(index)].depth;
    }
    // A value of the parameter at index goes to the host: true when its gesture's begin must go
    // first, which happens once a gesture.
    bool beginDue(int32_t index)
    {
        if (!valid(index))
            return false;
        Entry& e = open_[static_cast<uint32_t>(index)];
        if (e.depth == 0 || e.begun)
            return false;
        e.begun = true;
        return true;
    }
    // The gesture closes: true when the host saw its begin and must now see its end.
    bool close(int32_t index)
    {
        if (!valid(index))
            return false;
        Entry& e = open_[static_cast<uint32_t>(index)];
        if (e.depth == 0 || --e.depth > 0)
            return false;
        const bool begun = e.begun;
        e.begun = false;
        return begun;
    }

private:
    struct Entry {
        uint32_t depth = 0;
        bool begun = false;
    };
    bool valid(int32_t index) const { return index >= 0 && static_cast<uint32_t>(index) < open_.size(); }
    std::vector<Entry> open_;
};

} // namespace vel::shell
