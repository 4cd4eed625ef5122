#pragma once

namespace hox {

// One second-order section in transposed direct form II:
// y = b0 x + z1; z1 = b1 x - a1 y + z2; z2 = b2 x - a2 y. The default passes the input through.
struct Biquad {
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float z1 = 0.0f;
    float z2 = 0.0f;
};

// Crossover stages by index (hox::stage::LeftLow1 and so on): each channel has two
// low-passes and two high-passes in series, both fed with the same signal.
namespace stage {
enum : int {
    LeftLow1 = 0,
    LeftLow2 = 1,
    LeftHigh1 = 2,
    LeftHigh2 = 3,
    RightLow1 = 4,
    RightLow2 = 5,
    RightHigh1 = 6,
    RightHigh2 = 7,
    Count = 8,
};
} // namespace stage

} // namespace hox
