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

} // namespace hox
