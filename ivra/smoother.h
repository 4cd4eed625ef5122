#pragma once

namespace hox {

// One-pole glide towards a target that lands exactly on it.
// Per frame: current += (target - current) * coef; then, within 0.0001 of target, current = target.
struct Smoother {
    float coef = 1.0f;
    float current = 0.0f;
    float target = 0.0f;
};

// The nine smoothers by role: hox::role::Master and so on.
namespace role {
enum : int {
    Master = 0,
    LeftGain = 1,
    RightGain = 2,
    Width = 3,
    LeftPolarity = 4,
    RightPolarity = 5,
    Swap = 6,
    Full = 7,
    Bass = 8,
    Count = 9,
};
} // namespace role

} // namespace hox
