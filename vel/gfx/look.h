#pragma once
#include <array>
#include <cstddef>

// The two editor look settings a plug-in stores (glow and trails): three levels each, with a
// label per level in level order.
namespace vel::look {

inline constexpr std::array<float, 3> glowLevels = {0.0f, 0.5f, 1.0f};
inline constexpr std::array<const char*, 3> glowLabels = {"Glow Off", "Glow Soft", "Glow Bright"};
inline constexpr float defaultGlow = 0.5f;

inline constexpr std::array<float, 3> trailsLevels = {0.0f, 0.2f, 0.7f};
inline constexpr std::array<const char*, 3> trailsLabels = {"Trails Off", "Trails Short", "Trails Long"};
inline constexpr float defaultTrails = 0.2f;

// The level nearest to `value`; the lower one on a tie. Levels ascend. A value within 5e-7 above
// the midpoint of two levels still counts as a tie, so a value written halfway between them
// (0.45 for trails) goes down although the levels themselves are not exact in binary. Beyond the
// last midpoint, an infinity or a NaN included, the highest level wins.
// [main-thread]
inline float snapToLevel(const std::array<float, 3>& levels, double value)
{
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
        const double midpoint = (double(levels[i]) + double(levels[i + 1])) / 2.0;
        if (value <= midpoint + 5e-7)
            return levels[i];
    }
    return levels.back();
}

} // namespace vel::look
