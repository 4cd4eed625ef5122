#pragma once
#include <array>

// The two editor look settings a plug-in stores (glow and trails): three levels each, with a
// label per level in level order.
namespace vel::look {

inline constexpr std::array<float, 3> glowLevels = {0.0f, 0.5f, 1.0f};
inline constexpr std::array<const char*, 3> glowLabels = {"Glow Off", "Glow Soft", "Glow Bright"};
inline constexpr float defaultGlow = 0.5f;

inline constexpr std::array<float, 3> trailsLevels = {0.0f, 0.2f, 0.7f};
inline constexpr std::array<const char*, 3> trailsLabels = {"Trails Off", "Trails Short", "Trails Long"};
inline constexpr float defaultTrails = 0.2f;

// The level nearest to `value`; the lower one on a tie. Levels ascend. Distances within 1e-6 of
// each other count as a tie, so a value written halfway between two levels (0.45 for trails)
// goes down although the levels themselves are not exact in binary.
inline float snapToLevel(const std::array<float, 3>& levels, double value)
{
    float best = levels[0];
    double bestDistance = value > best ? value - best : best - value;
    for (float level : levels) {
        const double distance = value > level ? value - level : level - value;
        if (distance < bestDistance - 1e-6) {
            best = level;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace vel::look
