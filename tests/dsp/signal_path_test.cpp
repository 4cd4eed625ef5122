// Behaviour of the signal path at the level of hox::SignalPath: settled settings, glides,
// the crossover, the DC filter, coefficient changes and recovery from bad samples.
#include "path_rig.h"
#include "reference_path.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include "tests/support/case_name.h"

namespace hox::test {
namespace {

constexpr double rate = 48000.0;

std::vector<float> noise(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (auto& x : v)
        x = d(rng);
    return v;
}

// ---- Settled settings: with no glide under way, each frame follows a closed formula.

struct Expect {
    float l, r;
};

struct SettledCase {
    std::string name;
    Settings settings;
    bool identicalChannels;
    Expect (*expect)(float l, float r);
};

std::ostream& operator<<(std::ostream& os, const SettledCase& c) { return os << c.name; }

Settings with(void (*f)(Settings&))
{
    Settings s;
    f(s);
    return s;
}

const SettledCase settledCases[] = {
    {"Defaults",
     {},
     false,
     [](float l, float r) {
         return Expect{l, r};
     }},
    {"Width0", with([](Settings& s) { s.width = 0.0; }), false,
     [](float l, float r) {
         return Expect{(l + r) / 2, (l + r) / 2};
     }},
    {"Width200", with([](Settings& s) { s.width = 200.0; }), false,
     [](float l, float r) {
         return Expect{l + (l - r) / 2, r - (l - r) / 2};
     }},
    {"BalanceR100", with([](Settings& s) { s.balance = 100.0; }), false,
     [](float, float r) {
         return Expect{0.0f, r};
     }},
    {"BalanceL50", with([](Settings& s) { s.balance = -50.0; }), false,
     [](float l, float r) {
         return Expect{l, r * static_cast<float>(std::cos(std::numbers::pi / 4))};
     }},
    {"GainMinus60IsSilence", with([](Settings& s) { s.gainDb = -60.0; }), false,
     [](float, float) {
         return Expect{0.0f, 0.0f};
     }},
    {"GainMinus59_9", with([](Settings& s) { s.gainDb = -59.9; }), false,
     [](float l, float r) {
         const float g = static_cast<float>(std::pow(10.0, -2.995));
         return Expect{l * g, r * g};
     }},
    {"GainPlus24", with([](Settings& s) { s.gainDb = 24.0; }), false,
     [](float l, float r) {
         const float g = static_cast<float>(std::pow(10.0, 1.2));
         return Expect{l * g, r * g};
     }},
    // "0 dB Max" with Gain stored at +24: the display value handed over is
    // -60 + 60 x (24 + 60) / 84, which is 0 dB.
    {"CapAtTopIsUnity", with([](Settings& s) { s.gainDb = -60.0 + 60.0 * (24.0 + 60.0) / 84.0; }), false,
     [](float l, float r) {
         return Expect{l, r};
     }},
    {"MuteOn", with([](Settings& s) { s.mute = 1.0; }), false,
     [](float, float) {
         return Expect{0.0f, 0.0f};
     }},
    {"PhaseLeftIdentical", with([](Settings& s) { s.phaseLeft = 1.0; }), true,
     [](float l, float) {
         return Expect{-l, l};
     }},
    {"PhaseLeftIdenticalWidth0", with([](Settings& s) {
         s.phaseLeft = 1.0;
         s.width = 0.0;
     }),
     true,
     [](float, float) {
         return Expect{0.0f, 0.0f};
     }},
    {"PhaseBoth", with([](Settings& s) {
         s.phaseLeft = 1.0;
         s.phaseRight = 1.0;
     }),
     false,
     [](float l, float r) {
         return Expect{-l, -r};
     }},
    {"Swap", with([](Settings& s) { s.swap = 1.0; }), false,
     [](float l, float r) {
         return Expect{r, l};
     }},
    {"FullMono", with([](Settings& s) { s.mono = 1.0; }), false,
     [](float l, float r) {
         return Expect{(l + r) / 2, (l + r) / 2};
     }},
    {"SwapThenWidth200", with([](Settings& s) {
         s.swap = 1.0;
         s.width = 200.0;
     }),
     false,
     [](float l, float r) {
         return Expect{r + (r - l) / 2, l - (r - l) / 2};
     }},
};

class Settled : public ::testing::TestWithParam<SettledCase> {};

TEST_P(Settled, EveryFrameFollowsTheFormula)
{
    const SettledCase& c = GetParam();
    Rig rig(rate, c.settings);
    std::vector<float> l = noise(1037, 1);
    std::vector<float> r = c.identicalChannels ? l : noise(1037, 2);
    const std::vector<float> inL = l, inR = r;
    rig.run(c.settings, l, r);
    for (size_t i = 0; i < l.size(); ++i) {
        const Expect e = c.expect(inL[i], inR[i]);
        ASSERT_NEAR(l[i], e.l, 2e-6 * (1.0 + std::fabs(e.l))) << "frame " << i;
        ASSERT_NEAR(r[i], e.r, 2e-6 * (1.0 + std::fabs(e.r))) << "frame " << i;
    }
    // At the defaults the crossover runs all the same, unheard.
    if (c.name == "Defaults") {
        EXPECT_NE(rig.path.crossover(stage::LeftLow1).z1, 0.0f);
        EXPECT_NE(rig.path.crossover(stage::RightHigh2).z2, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Settled, ::testing::ValuesIn(settledCases),
                         [](const auto& info) { return info.param.name; });

// ---- Glides

TEST(SignalPath, MuteGlidesToExactlyZeroAndBack)
{
    Settings s;
    Rig rig(rate, s);
    const float coef = rig.path.smoother(role::Master).coef;
    std::vector<float> out;
    auto render = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            std::vector<float> l(256, 1.0f), r(256, 1.0f);
            rig.run(s, l, r);
            out.insert(out.end(), l.begin(), l.end());
        }
    };
    s.mute = 1.0;
    render(60);
    size_t zeroAt = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float prev = i == 0 ? 1.0f : out[i - 1];
        ASSERT_LE(prev - out[i], coef * 1.0001f) << "step at " << i;
        if (out[i] == 0.0f && zeroAt == 0)
            zeroAt = i;
        if (zeroAt != 0) {
            ASSERT_EQ(out[i], 0.0f) << i;
        } else {
            ASSERT_LT(out[i], prev) << i;
        }
    }
    // 20 ms time constant down to the 0.0001 snap: ln(10^4) x 20 ms, about 184 ms.
    EXPECT_NEAR(static_cast<double>(zeroAt) / rate, std::log(1e4) * 0.02, 0.002);

    out.clear();
    s.mute = 0.0;
    render(60);
    size_t oneAt = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float prev = i == 0 ? 0.0f : out[i - 1];
        ASSERT_LE(out[i] - prev, coef * 1.0001f) << "step at " << i;
        if (out[i] == 1.0f && oneAt == 0)
            oneAt = i;
        if (oneAt != 0) {
            ASSERT_EQ(out[i], 1.0f) << i;
        }
    }
    EXPECT_GT(oneAt, 0u);
}

TEST(SignalPath, OffToFullGlidesWithoutAStep)
{
    Settings s;
    Rig rig(rate, s);
    const float coef = rig.path.smoother(role::Full).coef;
    std::vector<float> outL, outR;
    s.mono = 1.0;
    for (int b = 0; b < 40; ++b) {
        std::vector<float> l(256, 1.0f), r(256, 0.0f);
        rig.run(s, l, r);
        outL.insert(outL.end(), l.begin(), l.end());
        outR.insert(outR.end(), r.begin(), r.end());
    }
    // Left travels from 1 to the mid 0.5, right from 0 to 0.5, by the same amounts.
    size_t at99 = 0;
    for (size_t i = 0; i < outL.size(); ++i) {
        const float prev = i == 0 ? 1.0f : outL[i - 1];
        ASSERT_LE(prev - outL[i], 0.5f * coef * 1.0001f) << "step at " << i;
        ASSERT_LE(outL[i], prev) << i;
        ASSERT_NEAR(outL[i] + outR[i], 1.0f, 1e-6f) << i;
        if (at99 == 0 && outL[i] - 0.5f <= 0.005f)
            at99 = i + 1;
    }
    EXPECT_NEAR(static_cast<double>(at99) / rate * 1000.0, 92.1, 0.5);
    EXPECT_EQ(outL.back(), 0.5f);
    EXPECT_EQ(outR.back(), 0.5f);
}

// ---- The crossover

struct BassCase {
    const char* name;
    double hz;
    float leftLo, leftHi, rightLo, rightHi;
};

class BassMono : public ::testing::TestWithParam<BassCase> {};

TEST_P(BassMono, LowsSpreadHighsStay)
{
    const BassCase& c = GetParam();
    Settings s;
    s.mono = 2.0;
    Rig rig(rate, s);
    std::vector<float> l = tone(c.hz, rate, 48000), r(48000, 0.0f);
    rig.run(s, l, r);
    const float pl = peakFrom(l, 24000), pr = peakFrom(r, 24000);
    EXPECT_GE(pl, c.leftLo);
    EXPECT_LE(pl, c.leftHi);
    EXPECT_GE(pr, c.rightLo);
    EXPECT_LE(pr, c.rightHi);
}

INSTANTIATE_TEST_SUITE_P(Tones, BassMono,
                         ::testing::Values(BassCase{"Tone1kHz", 1000.0, 0.99f, 1.01f, 0.0f, 0.001f},
                                           BassCase{"Tone30Hz", 30.0, 0.48f, 0.52f, 0.48f, 0.52f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SignalPath, MonoBelowChangeKeepsTheStages)
{
    Settings s;
    s.mono = 2.0;
    Rig kept(rate, s), fresh(rate, s);
    ReferencePath ref;
    ref.prepare(rate, s.targets());
    std::vector<float> l = noise(2000, 3), r = noise(2000, 4), rl(2000), rr(2000);
    {
        vel::ScopedFlushToZero ftz;
        ref.process(l.data(), r.data(), rl.data(), rr.data(), 2000, s.targets(), s.monoBelow, s.dc);
    }
    std::vector<float> kl = l, kr = r;
    kept.run(s, kl, kr);

    s.monoBelow = 500.0;
    std::vector<float> l2 = noise(512, 5), r2 = noise(512, 6);
    std::vector<float> kl2 = l2, kr2 = r2, fl2 = l2, fr2 = r2, rl2(512), rr2(512);
    {
        vel::ScopedFlushToZero ftz;
        ref.process(l2.data(), r2.data(), rl2.data(), rr2.data(), 512, s.targets(), s.monoBelow, s.dc);
    }
    kept.run(s, kl2, kr2);
    fresh.run(s, fl2, fr2);

    EXPECT_EQ(kept.path.lastMonoBelow(), 500.0);
    for (int i = 0; i < stage::Count; ++i) {
        EXPECT_EQ(kept.path.crossover(i).b0, ref.crossover[i].b0) << i;
        EXPECT_EQ(kept.path.crossover(i).a1, ref.crossover[i].a1) << i;
    }
    // The reference never resets its stages; a path that starts from clear stages differs.
    size_t differs = 0;
    for (size_t i = 0; i < 512; ++i) {
        ASSERT_EQ(kl2[i], rl2[i]) << i;
        ASSERT_EQ(kr2[i], rr2[i]) << i;
        differs += kl2[i] != fl2[i];
    }
    EXPECT_GT(differs, 100u);
}

// ---- The DC filter

TEST(SignalPath, DcFilterDecaysAConstantAndOffPassesIt)
{
    Settings s;
    s.dc = true;
    Rig rig(rate, s);
    std::vector<float> l(9600, 0.5f), r(9600, 0.5f);
    rig.run(s, l, r);
    EXPECT_EQ(l[0], 0.5f);
    for (size_t i = 1; i < l.size(); ++i)
        ASSERT_LT(l[i], l[i - 1]) << i;
    // A 5 Hz pole: after 0.1 s the offset is down to e^-pi of itself.
    EXPECT_NEAR(l[4800], 0.5 * std::exp(-std::numbers::pi), 0.5 * 0.02 * std::exp(-std::numbers::pi));
    EXPECT_EQ(l.back(), r.back());

    s.dc = false;
    const DcFilter before = rig.path.dc(0);
    std::vector<float> l2(256, 0.5f), r2(256, 0.5f);
    rig.run(s, l2, r2);
    for (size_t i = 0; i < l2.size(); ++i) {
        ASSERT_EQ(l2[i], 0.5f) << i;
        ASSERT_EQ(r2[i], 0.5f) << i;
    }
    // Off leaves the filter as it was.
    EXPECT_EQ(rig.path.dc(0).x1, before.x1);
    EXPECT_EQ(rig.path.dc(0).y1, before.y1);
}

// ---- Activation

class Activation : public ::testing::TestWithParam<double> {};

TEST_P(Activation, NewRateRecomputesCoefficients)
{
    const double fs = GetParam();
    Settings s;
    s.mono = 2.0;
    Rig rig(48000.0, s);
    std::vector<float> l = noise(300, 7), r = noise(300, 8);
    rig.run(s, l, r);
    ASSERT_EQ(rig.path.lastMonoBelow(), 120.0);

    s.width = 150.0;
    rig.path.prepare(fs, s.targets());
    EXPECT_EQ(rig.path.sampleRate(), fs);
    EXPECT_EQ(rig.path.lastMonoBelow(), 0.0);
    for (int i = 0; i < role::Count; ++i) {
        EXPECT_EQ(rig.path.smoother(i).coef, static_cast<float>(1.0 - std::exp(-1000.0 / (20.0 * fs))));
        EXPECT_EQ(rig.path.smoother(i).current, rig.path.smoother(i).target);
    }
    EXPECT_EQ(rig.path.smoother(role::Width).current, 1.5f);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(rig.path.dc(c).pole, static_cast<float>(std::exp(-10.0 * std::numbers::pi / fs)));
        EXPECT_EQ(rig.path.dc(c).x1, 0.0f);
        EXPECT_EQ(rig.path.dc(c).y1, 0.0f);
    }
    for (int i = 0; i < stage::Count; ++i) {
        EXPECT_EQ(rig.path.crossover(i).z1, 0.0f);
        EXPECT_EQ(rig.path.crossover(i).z2, 0.0f);
    }

    l = noise(64, 9);
    r = noise(64, 10);
    rig.run(s, l, r);
    const double w0 = 2.0 * std::numbers::pi * 120.0 / fs;
    const double alpha = std::sin(w0) / std::sqrt(2.0);
    EXPECT_EQ(rig.path.crossover(stage::LeftLow1).b0, static_cast<float>((1.0 - std::cos(w0)) / 2.0 / (1.0 + alpha)));
    EXPECT_EQ(rig.path.crossover(stage::RightHigh2).b1, static_cast<float>(-(1.0 + std::cos(w0)) / (1.0 + alpha)));
    EXPECT_EQ(rig.path.crossover(stage::RightHigh2).a2, static_cast<float>((1.0 - alpha) / (1.0 + alpha)));
}

INSTANTIATE_TEST_SUITE_P(Rates, Activation, ::testing::Values(44100.0, 48000.0, 96000.0, 192000.0),
                         vel::testing::PrintedCaseName());

// ---- Bad samples

struct NanCase {
    const char* name;
    double mono;
    bool dc;
};

class NanRecovery : public ::testing::TestWithParam<NanCase> {};

TEST_P(NanRecovery, FiniteFromTheNextStretchOn)
{
    const NanCase& c = GetParam();
    Settings s;
    s.mono = c.mono;
    s.dc = c.dc;
    Rig rig(rate, s);
    std::vector<float> l = noise(256, 11), r = noise(256, 12);
    rig.run(s, l, r);

    l = noise(256, 13);
    r = noise(256, 14);
    l[10] = std::numeric_limits<float>::quiet_NaN();
    l[20] = std::numeric_limits<float>::infinity();
    r[30] = -std::numeric_limits<float>::infinity();
    r[255] = std::numeric_limits<float>::quiet_NaN();
    rig.run(s, l, r);
    EXPECT_FALSE(std::isnan(rig.peaks.inPeakL.load()));
    EXPECT_FALSE(std::isnan(rig.peaks.inPeakR.load()));

    for (int b = 0; b < 8; ++b) {
        l = noise(256, 20 + b);
        r = noise(256, 40 + b);
        rig.run(s, l, r);
        for (size_t i = 0; i < l.size(); ++i) {
            ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i])) << "block " << b << " frame " << i;
            ASSERT_LT(std::fabs(l[i]), 4.0f);
            ASSERT_LT(std::fabs(r[i]), 4.0f);
        }
    }
    EXPECT_FALSE(std::isnan(rig.peaks.outPeakL.load()));
    EXPECT_FALSE(std::isnan(rig.peaks.outPeakR.load()));
}

INSTANTIATE_TEST_SUITE_P(Modes, NanRecovery,
                         ::testing::Values(NanCase{"Off", 0.0, false}, NanCase{"Full", 1.0, false},
                                           NanCase{"Bass", 2.0, false}, NanCase{"OffDc", 0.0, true},
                                           NanCase{"FullDc", 1.0, true}, NanCase{"BassDc", 2.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Extreme levels and low rates: finite input always gives finite output

bool allFinite(const std::vector<float>& v)
{
    for (float x : v)
        if (!std::isfinite(x))
            return false;
    return true;
}

bool statesFinite(const SignalPath& path)
{
    for (int i = 0; i < stage::Count; ++i)
        if (!std::isfinite(path.crossover(i).z1) || !std::isfinite(path.crossover(i).z2))
            return false;
    for (int c = 0; c < 2; ++c)
        if (!std::isfinite(path.dc(c).x1) || !std::isfinite(path.dc(c).y1))
            return false;
    return true;
}

// Samples at plus and minus 3e38, near the float limit, in the shapes that drive the sums
// and filters hardest.
std::vector<float> loud(const char* shape, size_t n, unsigned seed)
{
    constexpr float big = 3.0e38f;
    std::mt19937 rng(seed);
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) {
        switch (shape[0]) {
        case 'c':
            v[i] = big;
            break; // constant
        case 'a':
            v[i] = (i & 1) ? -big : big;
            break; // alternating every frame
        case 's':
            v[i] = ((i / 200) & 1) ? -big : big;
            break; // square near the crossover
        default:
            v[i] = (rng() & 1) ? -big : big;
            break; // random signs
        }
    }
    return v;
}

struct ExtremeCase {
    const char* name;
    Settings settings;
    const char* left;
    const char* right;
};

std::ostream& operator<<(std::ostream& os, const ExtremeCase& c) { return os << c.name; }

Settings extreme(void (*f)(Settings&))
{
    Settings s;
    s.width = 200.0;
    s.mono = 2.0;
    f(s);
    return s;
}

const ExtremeCase extremeCases[] = {
    {"Width200BassSame", extreme([](Settings&) {}), "constant", "constant"},
    {"Width200BassOpposite", extreme([](Settings&) {}), "constant", "alternating"},
    {"Width200BassRandom", extreme([](Settings&) {}), "random", "random"},
    {"Width200BassSquare", extreme([](Settings& s) { s.monoBelow = 20.0; }), "square", "random"},
    {"Plus24DcSwapPhase", extreme([](Settings& s) {
         s.gainDb = 24.0;
         s.dc = true;
         s.swap = 1.0;
         s.phaseLeft = 1.0;
     }),
     "alternating", "constant"},
    {"FullMonoDc", extreme([](Settings& s) {
         s.mono = 1.0;
         s.dc = true;
         s.monoBelow = 500.0;
     }),
     "random", "square"},
    {"Defaults", {}, "alternating", "random"},
};

class ExtremeInput : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeInput, StaysFinite)
{
    const ExtremeCase& c = GetParam();
    for (double fs : {44100.0, 192000.0}) {
        Rig rig(fs, c.settings);
        // Stretches of odd lengths, so that the loop's tail runs as well.
        for (int b = 0; b < 12; ++b) {
            const size_t n = 251 + 4 * static_cast<size_t>(b);
            std::vector<float> l = loud(c.left, n, 1 + b), r = loud(c.right, n, 100 + b);
            rig.run(c.settings, l, r);
            ASSERT_TRUE(allFinite(l) && allFinite(r)) << "rate " << fs << " stretch " << b;
            ASSERT_TRUE(statesFinite(rig.path)) << "rate " << fs << " stretch " << b;
        }
        EXPECT_EQ(rig.peaks.inPeakL.load(), 3.0e38f);
        EXPECT_TRUE(std::isfinite(rig.peaks.outPeakL.load()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtremeInput, ::testing::ValuesIn(extremeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Below the limit the samples are untouched: the loudest level that passes at unity is exact.
TEST(SignalPath, LevelsUpToTheLimitPassUnchanged)
{
    Settings s;
    Rig rig(rate, s);
    std::vector<float> l(64, SignalPath::inputLimit), r(64, -SignalPath::inputLimit);
    l[5] = 3.0e38f;
    rig.run(s, l, r);
    for (size_t i = 0; i < l.size(); ++i) {
        ASSERT_EQ(l[i], SignalPath::inputLimit) << i;
        ASSERT_EQ(r[i], -SignalPath::inputLimit) << i;
    }
}

struct LowRateCase {
    double rate;
    double monoBelow;
    double mono;
};

class LowRate : public ::testing::TestWithParam<LowRateCase> {};

TEST_P(LowRate, CrossoverStaysStable)
{
    const LowRateCase& c = GetParam();
    Settings s;
    s.monoBelow = c.monoBelow;
    s.mono = c.mono;
    Rig rig(c.rate, s);
    for (int b = 0; b < 40; ++b) {
        std::vector<float> l = noise(256, 60 + b), r = noise(256, 90 + b);
        rig.run(s, l, r);
        ASSERT_TRUE(allFinite(l) && allFinite(r)) << "stretch " << b;
        ASSERT_LT(peakFrom(l, 0), 8.0f) << "stretch " << b;
        ASSERT_LT(peakFrom(r, 0), 8.0f) << "stretch " << b;
    }
    // Made for the highest frequency the rate allows.
    const double w0 = 2.0 * std::numbers::pi * std::min(c.monoBelow, 0.45 * c.rate) / c.rate;
    EXPECT_EQ(rig.path.crossover(stage::LeftLow1).a1,
              static_cast<float>(-2.0 * std::cos(w0) / (1.0 + std::sin(w0) / std::sqrt(2.0))));
}

INSTANTIATE_TEST_SUITE_P(Rates, LowRate,
                         ::testing::Values(LowRateCase{1000.0, 500.0, 0.0}, LowRateCase{1000.0, 500.0, 2.0},
                                           LowRateCase{800.0, 400.0, 2.0}, LowRateCase{200.0, 120.0, 0.0},
                                           LowRateCase{30.0, 20.0, 2.0}, LowRateCase{1.0, 120.0, 2.0},
                                           LowRateCase{2000.0, 500.0, 2.0}),
                         [](const auto& info) {
                             return "Rate" + std::to_string(static_cast<int>(info.param.rate)) + "Below" +
                                    std::to_string(static_cast<int>(info.param.monoBelow)) + "Mono" +
                                    std::to_string(static_cast<int>(info.param.mono));
                         });

// ---- Groups known to be still: a settled group is not tested again until one of its
// targets changes, so every single target must wake its group, however small the change.

struct WakeCase {
    const char* name;
    void (*change)(Settings&);
};

class StillGroups : public ::testing::TestWithParam<std::tuple<WakeCase, bool>> {};

TEST_P(StillGroups, EveryTargetAloneWakesItsGroup)
{
    const auto& [c, avx] = GetParam();
    Settings s;
    s.width = 0.0;
    s.balance = -30.0;
    s.mono = 2.0;
    Rig rig(rate, s);
    rig.path.allowAvx(avx);
    ReferencePath ref;
    ref.prepare(rate, s.targets());
    auto both = [&](size_t frames, unsigned seed) {
        std::vector<float> l = noise(frames, seed), r = noise(frames, seed + 1), rl(frames), rr(frames);
        {
            vel::ScopedFlushToZero ftz;
            ref.process(l.data(), r.data(), rl.data(), rr.data(), static_cast<uint32_t>(frames), s.targets(),
                        s.monoBelow, s.dc);
        }
        rig.run(s, l, r);
        for (size_t i = 0; i < frames; ++i) {
            ASSERT_EQ(std::bit_cast<uint32_t>(l[i]), std::bit_cast<uint32_t>(rl[i])) << "frame " << i;
            ASSERT_EQ(std::bit_cast<uint32_t>(r[i]), std::bit_cast<uint32_t>(rr[i])) << "frame " << i;
        }
    };
    both(300, 1); // settled from the start
    both(300, 3); // known still now
    c.change(s);
    both(301, 5);
    both(64, 7);
    for (int r = 0; r < role::Count; ++r)
        EXPECT_EQ(rig.path.smoother(r).current, ref.smoother[r].current) << r;
}

const WakeCase wakeCases[] = {
    {"Gain", [](Settings& s) { s.gainDb = -0.001; }},
    {"BalanceFarSide", [](Settings& s) { s.balance = -30.01; }},
    {"BalanceOtherSide", [](Settings& s) { s.balance = 0.01; }},
    {"Width", [](Settings& s) { s.width = 0.001; }},
    {"WidthNegativeZero", [](Settings& s) { s.width = -0.0; }}, // the same value, the other zero
    {"PhaseLeft", [](Settings& s) { s.phaseLeft = 1.0; }},
    {"PhaseRight", [](Settings& s) { s.phaseRight = 1.0; }},
    {"Swap", [](Settings& s) { s.swap = 1.0; }},
    {"Full", [](Settings& s) { s.mono = 1.0; }},
    {"BassOff", [](Settings& s) { s.mono = 0.0; }},
    {"Mute", [](Settings& s) { s.mute = 1.0; }},
    {"Nothing", [](Settings&) {}},
};

INSTANTIATE_TEST_SUITE_P(Targets, StillGroups, ::testing::Combine(::testing::ValuesIn(wakeCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Avx" : "Sse2");
                         });

// The copies keep their filter states in layouts of their own; switching between them carries
// the states over exactly, in either direction, mid-glide and mid-tail.
TEST(SignalPath, SwitchingCopiesCarriesTheStates)
{
    Settings s;
    s.mono = 2.0;
    s.dc = true;
    s.width = 170.0;
    Rig rig(rate, s);
    ReferencePath ref;
    ref.prepare(rate, s.targets());
    for (int b = 0; b < 12; ++b) {
        rig.path.allowAvx(b % 2 == 0);
        s.swap = b % 3 == 0 ? 1.0 : 0.0;
        const size_t frames = 61 + 13 * static_cast<size_t>(b);
        std::vector<float> l = noise(frames, 200 + b), r = noise(frames, 300 + b), rl(frames), rr(frames);
        {
            vel::ScopedFlushToZero ftz;
            ref.process(l.data(), r.data(), rl.data(), rr.data(), static_cast<uint32_t>(frames), s.targets(),
                        s.monoBelow, s.dc);
        }
        rig.run(s, l, r);
        for (size_t i = 0; i < frames; ++i) {
            ASSERT_EQ(std::bit_cast<uint32_t>(l[i]), std::bit_cast<uint32_t>(rl[i]))
                << "stretch " << b << " frame " << i;
            ASSERT_EQ(std::bit_cast<uint32_t>(r[i]), std::bit_cast<uint32_t>(rr[i]))
                << "stretch " << b << " frame " << i;
        }
        for (int i = 0; i < stage::Count; ++i) {
            ASSERT_EQ(rig.path.crossover(i).z1, ref.crossover[i].z1) << "stretch " << b << " stage " << i;
            ASSERT_EQ(rig.path.crossover(i).z2, ref.crossover[i].z2) << "stretch " << b << " stage " << i;
        }
    }
}

} // namespace
} // namespace hox::test
