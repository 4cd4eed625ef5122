// VST3's normalised 0..1 values against a CLAP parameter's own range. Stepped parameters take
// VST3's convention for discrete values: step i of n is i / n, and a normalised x selects step
// min(n, floor(x * (n + 1))), so every step owns an equal share of the range.
#pragma once

#include <algorithm>
#include <cmath>

#include "vel/clap/ext/params.h"
#include "vel/vst3/controller.h"

namespace vel::vst3 {

// The CLAP parameter flags and the ParameterInfo flags that say the same thing, for the wrapper
// (CLAP to VST3) and for the host side (VST3 to CLAP). A list is a list only with steps.
struct ParamFlagPair {
    uint32_t clap;
    int32 vst3;
};
inline constexpr ParamFlagPair kParamFlagPairs[] = {
    {CLAP_PARAM_IS_AUTOMATABLE, ParameterInfo::kCanAutomate}, {CLAP_PARAM_IS_READONLY, ParameterInfo::kIsReadOnly},
    {CLAP_PARAM_IS_PERIODIC, ParameterInfo::kIsWrapAround},   {CLAP_PARAM_IS_ENUM, ParameterInfo::kIsList},
    {CLAP_PARAM_IS_HIDDEN, ParameterInfo::kIsHidden},         {CLAP_PARAM_IS_BYPASS, ParameterInfo::kIsBypass},
};

inline int32 vst3ParamFlags(uint32_t clapFlags, int32 stepCount)
{
    int32 flags = 0;
    for (const ParamFlagPair& pair : kParamFlagPairs)
        if ((clapFlags & pair.clap) && (pair.clap != CLAP_PARAM_IS_ENUM || stepCount > 0))
            flags |= pair.vst3;
    return flags;
}

// A parameter with steps is a stepped CLAP parameter.
inline uint32_t clapParamFlags(int32 vst3Flags, int32 stepCount)
{
    uint32_t flags = stepCount > 0 ? static_cast<uint32_t>(CLAP_PARAM_IS_STEPPED) : 0u;
    for (const ParamFlagPair& pair : kParamFlagPairs)
        if ((vst3Flags & pair.vst3) && (pair.clap != CLAP_PARAM_IS_ENUM || stepCount > 0))
            flags |= pair.clap;
    return flags;
}

inline int32_t stepCountOf(const clap_param_info& info)
{
    if (!(info.flags & CLAP_PARAM_IS_STEPPED))
        return 0;
    const double steps = std::round(info.max_value - info.min_value);
    return steps > 0 && steps < 2147483647.0 ? static_cast<int32_t>(steps) : 0;
}

inline double toNormalizedUnclamped(const clap_param_info& info, double plain)
{
    return (plain - info.min_value) / (info.max_value - info.min_value);
}

inline double toPlain(const clap_param_info& info, double normalized)
{
    if (!(normalized >= 0.0))
        normalized = 0.0; // NaN too
    normalized = std::min(normalized, 1.0);
    if (const int32_t steps = stepCountOf(info))
        return info.min_value + std::min<double>(steps, std::floor(normalized * (steps + 1)));
    const double plain = info.min_value + normalized * (info.max_value - info.min_value);
    // A host's normalised value usually came from a plain one ("-6 dB" typed, a state value);
    // the round trip through 0..1 leaves it a few units in the last place off (-5.99...93),
    // which the plug-in would store and save. A nearby round number that maps to exactly the
    // same normalised value is that value.
    const double rounded = std::round(plain * 1e6) / 1e6;
    if (rounded != plain && toNormalizedUnclamped(info, rounded) == normalized)
        return rounded;
    // Hosts that keep values as floats (their controls, their automation) send our own
    // normalised values back rounded to a float: a typed 80 % returns as 80.0000012 %, a 0 dB
    // Gain as 0.0000014 dB, which is no longer unity. Every plain value with the same float is
    // the same to such a host; the one with the fewest decimals is the one that was set.
    const float single = static_cast<float>(normalized);
    if (static_cast<double>(single) == normalized)
        for (double scale = 1.0; scale <= 1e6; scale *= 10.0) {
            const double candidate = std::clamp(std::round(plain * scale) / scale, info.min_value, info.max_value);
            if (static_cast<float>(toNormalizedUnclamped(info, candidate)) == single)
                return candidate;
        }
    return plain;
}

inline double toNormalized(const clap_param_info& info, double plain)
{
    const double range = info.max_value - info.min_value;
    if (!(range > 0.0) || std::isnan(plain))
        return 0.0;
    return std::clamp(toNormalizedUnclamped(info, plain), 0.0, 1.0);
}

} // namespace vel::vst3
