#pragma once
#include <span>
#include <string_view>

#include "vel/core/param_def.h"

namespace vel::fuzz {

// One parameter of each kind the state reader treats differently: ranged, stepped, a choice.
inline std::span<const ParamDef> fuzzParams()
{
    static constexpr std::string_view labels[] = {"A", "B", "C"};
    static const ParamDef defs[] = {
        {0, "gain", "Gain", ParamKind::Decibels, -60.0, 24.0, 0.0},
        {1, "width", "Width", ParamKind::Percent, 0.0, 200.0, 100.0},
        {2, "on", "On", ParamKind::OnOff, 0.0, 1.0, 0.0},
        {3, "mode", "Mode", ParamKind::Selection, 0.0, 2.0, 0.0, labels},
    };
    return defs;
}

} // namespace vel::fuzz
