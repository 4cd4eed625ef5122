#pragma once
#include <span>
#include <string_view>

#include "vel/core/param_def.h"

namespace vel::testing {

// A small effect's parameters, one of each kind the state reader treats differently: ranged,
// stepped, a choice. Keys gain, width, on and mode, ids 0 to 3.
inline std::span<const ParamDef> testParams()
{
    static constexpr std::string_view modes[] = {"One", "Two", "Three"};
    static const ParamDef defs[] = {
        {0, "gain", "Gain", ParamKind::Decibels, -60.0, 24.0, 0.0},
        {1, "width", "Width", ParamKind::Percent, 0.0, 200.0, 100.0},
        {2, "on", "On", ParamKind::OnOff, 0.0, 1.0, 0.0},
        {3, "mode", "Mode", ParamKind::Selection, 0.0, 2.0, 0.0, modes},
    };
    return defs;
}

} // namespace vel::testing
