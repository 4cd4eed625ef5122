#pragma once
#include <span>

#include "vel/core/param_def.h"

namespace hox {

// Ivra's parameter ids: the index in its table.
enum ParamId : uint32_t {
    kGain = 0,
    kBalance = 1,
    kWidth = 2,
    kPhaseLeft = 3,
    kPhaseRight = 4,
    kSwap = 5,
    kMono = 6,
    kMonoBelow = 7,
    kDcFilter = 8,
    kMute = 9,
    kGainCap = 10,
    kParamCount = 11,
};

std::span<const vel::ParamDef> utilityParams();

// Where the store keeps a parameter: its id is its index in the table (checked in param_table.cpp).
constexpr vel::ParamIndex at(ParamId id) { return vel::ParamIndex(id); }

} // namespace hox
