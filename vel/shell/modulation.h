#pragma once
#include <cstdint>
#include <string_view>

namespace vel {

// The modulation routing of a plug-in with modulation sources, all [main-thread]: which
// parameters a source moves, and what an in-editor drag of a source (a payload of some kind and
// number) does when it is dropped on a parameter's knob. A plug-in without sources (Ivra, the
// demo gain) has none: knobs then neither animate for it nor take payloads.
class Modulation {
public:
    virtual ~Modulation() = default;
    // A source moves the parameter, so its knob keeps drawing.
    virtual bool modulates(uint32_t paramId) const = 0;
    // Whether a payload of this kind and number may be dropped on the parameter.
    virtual bool accepts(uint32_t paramId, std::string_view kind, int32_t number) const = 0;
    // The payload was dropped on the parameter: the source now moves it.
    virtual void connect(uint32_t paramId, std::string_view kind, int32_t number) = 0;
};

} // namespace vel
