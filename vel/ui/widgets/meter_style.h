#pragma once
// The look shared by a meter, the scale beside it and the layout that sizes them.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vel::ui {

// [main-thread] everything below.
struct MeterStyle {
    int32_t segments = 24;      // n
    float segmentHeight = 6.0f; // pixels; segments are 2 pixels apart
    bool compact = false;       // no label; the readout goes under the segments
};

// Room above the segments: the readout's row unless the meter is compact.
inline float meterTop(const MeterStyle& style) { return style.compact ? 4.0f : 14.0f; }

inline float stackHeight(const MeterStyle& style)
{
    return (style.segmentHeight + 2.0f) * static_cast<float>(style.segments) - 2.0f;
}

// With the label's row below the segments.
inline float meterHeight(const MeterStyle& style) { return stackHeight(style) + meterTop(style) + 4.0f + 14.0f; }

inline float meterHeightCompact(const MeterStyle& style) { return stackHeight(style) + meterTop(style) + 4.0f; }

// The tallest whole segment height (at least 1) whose meter, without its label row, fits.
inline MeterStyle& fitSegmentHeight(MeterStyle& style, float availableHeight)
{
    const float n = static_cast<float>(std::max(style.segments, 1));
    style.segmentHeight = std::max(1.0f, std::floor((availableHeight - meterTop(style) - 4.0f + 2.0f) / n) - 2.0f);
    return style;
}

} // namespace vel::ui
