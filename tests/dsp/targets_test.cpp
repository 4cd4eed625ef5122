// The smoother targets from parameter values, worked out in double precision.
#include "ivra/targets.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <numbers>
#include <string>

namespace hox {
namespace {

// One row of the table: the eight numbers go to makeTargets in this order, and expect holds the
// floats that must come back. GoogleTest takes name as the end of the test's name, so it must be
// unique and hold only letters, digits and underscores, hence GainMinus59_9 for -59.9.
struct TargetCase {
    std::string name;
    double gain, balance, width, phaseLeft, phaseRight, swap, mono, mute;
    Targets expect;
};

// GoogleTest picks this up when it prints a parameter; without it a failure would show the struct
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const TargetCase& c) { return os << c.name; }

Targets t(float master, float lg, float rg, float width, float pl, float pr, float sw, float full, float bass)
{
    return {master, lg, rg, width, pl, pr, sw, full, bass};
}

// Expected side gains for balance 50 and 100. cosHalf is a tiny residue rather than 0, because pi
// / 2 is rounded in a double, and the exact comparison below needs that same residue. Both must
// stay above targetCases, whose initialiser reads them.
const float cosQuarter = static_cast<float>(std::cos(std::numbers::pi / 4));
const float cosHalf = static_cast<float>(std::cos(std::numbers::pi / 2));

// Gain becomes 10^(dB / 20), so 24 gives 10^1.2, but -60 gives exactly 0 while -59.9 still gives
// 10^-2.995. Mute wins over a gain of 12. A switch at exactly 0.5 is still off, and mono drops its
// fraction, so 1.99 counts as 1.
const TargetCase targetCases[] = {
    {"Defaults", 0, 0, 100, 0, 0, 0, 0, 0, t(1, 1, 1, 1, 1, 1, 0, 0, 0)},
    {"GainMinus60", -60, 0, 100, 0, 0, 0, 0, 0, t(0, 1, 1, 1, 1, 1, 0, 0, 0)},
    {"GainMinus59_9", -59.9, 0, 100, 0, 0, 0, 0, 0,
     t(static_cast<float>(std::pow(10.0, -2.995)), 1, 1, 1, 1, 1, 0, 0, 0)},
    {"GainPlus24", 24, 0, 100, 0, 0, 0, 0, 0, t(static_cast<float>(std::pow(10.0, 1.2)), 1, 1, 1, 1, 1, 0, 0, 0)},
    {"Mute", 12, 0, 100, 0, 0, 0, 0, 1, t(0, 1, 1, 1, 1, 1, 0, 0, 0)},
    {"BalanceR100", 0, 100, 100, 0, 0, 0, 0, 0, t(1, cosHalf, 1, 1, 1, 1, 0, 0, 0)},
    {"BalanceL100", 0, -100, 100, 0, 0, 0, 0, 0, t(1, 1, cosHalf, 1, 1, 1, 0, 0, 0)},
    {"BalanceL50", 0, -50, 100, 0, 0, 0, 0, 0, t(1, 1, cosQuarter, 1, 1, 1, 0, 0, 0)},
    {"BalanceR50", 0, 50, 100, 0, 0, 0, 0, 0, t(1, cosQuarter, 1, 1, 1, 1, 0, 0, 0)},
    {"Width0", 0, 0, 0, 0, 0, 0, 0, 0, t(1, 1, 1, 0, 1, 1, 0, 0, 0)},
    {"Width200", 0, 0, 200, 0, 0, 0, 0, 0, t(1, 1, 1, 2, 1, 1, 0, 0, 0)},
    {"Switches", 0, 0, 100, 1, 1, 1, 0, 0, t(1, 1, 1, 1, -1, -1, 1, 0, 0)},
    {"SwitchesBelowHalf", 0, 0, 100, 0.5, 0.5, 0.5, 0, 0.5, t(1, 1, 1, 1, 1, 1, 0, 0, 0)},
    {"MonoFull", 0, 0, 100, 0, 0, 0, 1, 0, t(1, 1, 1, 1, 1, 1, 0, 1, 0)},
    {"MonoBass", 0, 0, 100, 0, 0, 0, 2, 0, t(1, 1, 1, 1, 1, 1, 0, 0, 1)},
    {"MonoTruncated", 0, 0, 100, 0, 0, 0, 1.99, 0, t(1, 1, 1, 1, 1, 1, 0, 1, 0)},
};

class MakeTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(MakeTargets, FromParameterValues)
{
    const TargetCase& c = GetParam();
    const Targets got = makeTargets(c.gain, c.balance, c.width, c.phaseLeft, c.phaseRight, c.swap, c.mono, c.mute);
    // The floats are compared exactly, so a change in rounding inside makeTargets fails here.
    EXPECT_EQ(got.master, c.expect.master);
    EXPECT_EQ(got.leftGain, c.expect.leftGain);
    EXPECT_EQ(got.rightGain, c.expect.rightGain);
    EXPECT_EQ(got.width, c.expect.width);
    EXPECT_EQ(got.leftPolarity, c.expect.leftPolarity);
    EXPECT_EQ(got.rightPolarity, c.expect.rightPolarity);
    EXPECT_EQ(got.swap, c.expect.swap);
    EXPECT_EQ(got.full, c.expect.full);
    EXPECT_EQ(got.bass, c.expect.bass);
}

INSTANTIATE_TEST_SUITE_P(Cases, MakeTargets, ::testing::ValuesIn(targetCases),
                         [](const auto& info) { return info.param.name; });

// The level through exp, handing the values near a rounding midpoint to pow, is pow's float:
// on a fine grid over Gain's travel and at random values with every bit of a double.
TEST(LevelFromDb, IsPowsFloat)
{
    // Comparing bits also tells 0 from -0. ASSERT_EQ leaves only the lambda, so the loops carry on
    // after a failure, and hexfloat prints the input without rounding.
    auto check = [](double db) {
        ASSERT_EQ(std::bit_cast<uint32_t>(levelFromDb(db)),
                  std::bit_cast<uint32_t>(static_cast<float>(std::pow(10.0, db / 20.0))))
            << std::hexfloat << db;
    };
    // Multiplying the index, rather than adding up 1e-4, keeps rounding errors from piling up
    // between -60 and 24.
    for (int i = -600000; i <= 240000; ++i)
        check(i * 1e-4);
    // The fixed seed makes a failure repeatable. The wide range also goes below -60, where
    // levelFromDb must still follow pow: the cut to 0 belongs to makeTargets.
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> travel(-60.0, 24.0), wide(-130.0, 130.0);
    for (int i = 0; i < 500000; ++i) {
        check(travel(rng));
        check(wide(rng));
    }
}

// Gain values whose exp result lies near a float rounding midpoint, where exp's float and pow's
// differ by one unit (found by a search over Gain's travel): the level is pow's float, so the
// fast path never changes a sample.
TEST(LevelFromDb, NearARoundingMidpointIsPowsFloat)
{
    const double dbs[] = {
        -0x1.8608eec1ada54p+5, -0x1.619131db6e677p+4, -0x1.d1df289c90e65p+5, -0x1.474f231e6f2cdp+4,
        -0x1.adfc827f3f792p+5, -0x1.a3e33006c77f2p+5, -0x1.a8fdb9d54a11cp+3, 0x1.952b431f67d69p+2,
        -0x1.4b0fe9f2bd2c8p+5, -0x1.8d4f3ac6bd7f7p+4, -0x1.3826341562f46p+5, -0x1.42255ad72c2a8p+4,
    };
    for (double db : dbs)
        EXPECT_EQ(std::bit_cast<uint32_t>(levelFromDb(db)),
                  std::bit_cast<uint32_t>(static_cast<float>(std::pow(10.0, db / 20.0))))
            << std::hexfloat << db;
}

} // namespace
} // namespace hox
