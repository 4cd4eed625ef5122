#pragma once
// The two CLAP event lists as C++ objects: whoever hands events to a plug-in (the VST3 wrapper,
// the host side, the tests, the fuzzer, the benchmarks) keeps them as it likes and shows them
// through InputList; whoever takes the plug-in's events gives OutputList what to do with each.
// Neither allocates, so both serve on the audio thread.
#include "vel/clap/events.h"

#include <cstdint>
#include <utility>

namespace vel {

// `Source` has size() and at(index) -> const clap_event_header* (null for none).
template <typename Source> class InputList {
public:
    constexpr explicit InputList(const Source& source) : source_(source) {}
    InputList(const InputList&) = delete;
    InputList& operator=(const InputList&) = delete;

    const clap_input_events* list() const { return &list_; }

private:
    static const Source& sourceOf(const clap_input_events* list)
    {
        return static_cast<const InputList*>(list->ctx)->source_;
    }
    static uint32_t CLAP_ABI size(const clap_input_events* list)
    {
        return static_cast<uint32_t>(sourceOf(list).size());
    }
    static const clap_event_header* CLAP_ABI get(const clap_input_events* list, uint32_t index)
    {
        const Source& source = sourceOf(list);
        return index < source.size() ? source.at(index) : nullptr;
    }

    const Source& source_;
    clap_input_events list_{this, size, get};
};

// `Sink` is called as sink(const clap_event_header&) -> bool, the answer try_push gives.
template <typename Sink> class OutputList {
public:
    constexpr explicit OutputList(Sink sink) : sink_(std::move(sink)) {}
    OutputList(const OutputList&) = delete;
    OutputList& operator=(const OutputList&) = delete;

    const clap_output_events* list() const { return &list_; }

private:
    static bool CLAP_ABI tryPush(const clap_output_events* list, const clap_event_header* event)
    {
        return event && static_cast<OutputList*>(list->ctx)->sink_(*event);
    }

    Sink sink_;
    clap_output_events list_{this, tryPush};
};

// An output list that takes every event and keeps none.
inline const OutputList kDiscardEvents{[](const clap_event_header&) { return true; }};

} // namespace vel
