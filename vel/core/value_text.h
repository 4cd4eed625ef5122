#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "vel/core/param_def.h"

namespace vel {

// The text shown for a value, e.g. "+6.0 dB", "1.23 kHz", "L37", "On".
std::string formatValue(const ParamDef& def, double x);

// A typed text as a value of def (clamped), or none when it does not parse.
std::optional<double> parseValue(const ParamDef& def, std::string_view text);

} // namespace vel
