#pragma once
#include <cstdint>
#include <span>

#include "vel/core/param_def.h"

namespace hox {

// The demo gain's parameters; each id is its index in the table.
enum DemoParam : uint32_t { kDemoGain = 0, kDemoPan, kDemoWidth, kDemoPhase, kDemoParamCount };

std::span<const vel::ParamDef> demoGainParams();

} // namespace hox
