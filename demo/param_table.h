#pragma once
#include <cstdint>
#include <span>

#include "vel/core/param_def.h"

namespace hox {

// The demo gain's parameters; each id is its index in the table.
enum DemoParam : uint32_t { kDemoGain = 0, kDemoPan, kDemoWidth, kDemoPhase, kDemoParamCount };

std::span<const vel::ParamDef> demoGainParams();

// Where the store keeps a parameter: its id is its index in the table (checked in param_table.cpp).
constexpr vel::ParamIndex at(DemoParam id) { return vel::ParamIndex(id); }

} // namespace hox
