#pragma once
#include <span>

#include "vel/state/preset_store.h"

namespace hox {

// The presets the demo gain ships, in the order the preset bar steps through them.
std::span<const vel::FactoryPreset> demoFactoryPresets();

} // namespace hox
