// Targets taken within a stretch against the same frames cut into stretches at the changes:
// every output sample, peak cell, smoother and filter state must agree bit for bit, on both
// copies of the loop, for stretches longer than the pieces the table holds, changes at the
// first frame, several at one frame and ones that repeat the targets in force.
#include "path_rig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace hox::test {
namespace {

class TargetChanges : public ::testing::TestWithParam<std::tuple<unsigned, bool>> {};

TEST_P(TargetChanges, MatchStretchesCutAtThem)
{
    std::mt19937 rng(std::get<0>(GetParam()));
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto chance = [&](double p) { return uniform(0.0, 1.0) < p; };

    Settings s;
    Rig within(48000.0, s), cut(48000.0, s);
    within.path.allowAvx(std::get<1>(GetParam()));
    cut.path.allowAvx(std::get<1>(GetParam()));

    std::vector<float> inL, inR, aL, aR, bL, bR;
    std::vector<TargetChange> changes;
    for (int stretch = 0; stretch < 150; ++stretch) {
        if (chance(0.1))
            s.monoBelow = uniform(20.0, 500.0);
        if (chance(0.2))
            s.dc = chance(0.5);
        const Targets start = s.targets();

        uint32_t frames = chance(0.2) ? static_cast<uint32_t>(rng() % 1500) : static_cast<uint32_t>(rng() % 300);
        changes.clear();
        const int count = chance(0.2) ? 0 : static_cast<int>(rng() % (chance(0.3) ? 80 : 6));
        uint32_t at = 0;
        for (int c = 0; c < count && frames > 0; ++c) {
            // Frames in order, from the first on, sometimes several at one frame.
            at += chance(0.2) ? 0 : static_cast<uint32_t>(rng() % (2 * frames / (count + 1) + 1));
            if (at >= frames)
                break;
            if (!chance(0.15)) { // else the targets in force again
                switch (rng() % 8) {
                case 0:
                    s.gainDb = uniform(-60.0, 24.0);
                    break;
                case 1:
                    s.balance = uniform(-100.0, 100.0);
                    break;
                case 2:
                    s.width = uniform(0.0, 200.0);
                    break;
                case 3:
                    s.phaseLeft = chance(0.5);
                    break;
                case 4:
                    s.swap = chance(0.5);
                    break;
                case 5:
                    s.mono = static_cast<double>(rng() % 3);
                    break;
                case 6:
                    s.mute = chance(0.3);
                    break;
                default:
                    s.phaseRight = chance(0.5);
                    break;
                }
            }
            changes.push_back({at, s.targets()});
        }

        inL.resize(frames);
        inR.resize(frames);
        for (uint32_t i = 0; i < frames; ++i) {
            inL[i] = static_cast<float>(uniform(-1.0, 1.0));
            inR[i] = static_cast<float>(uniform(-1.0, 1.0));
        }
        aL.assign(frames, 0.0f);
        aR.assign(frames, 0.0f);
        bL.assign(frames, 0.0f);
        bR.assign(frames, 0.0f);
        {
            vel::ScopedFlushToZero ftz;
            vel::Stretch b;
            b.inL = inL.data();
            b.inR = inR.data();
            b.outL = aL.data();
            b.outR = aR.data();
            b.frames = frames;
            within.path.setTargets(start);
            within.path.process(b, s.monoBelow, s.dc, within.peaks, changes);

            // The same frames, cut at every change.
            Targets t = start;
            uint32_t pos = 0;
            size_t next = 0;
            while (pos < frames || next < changes.size()) {
                for (; next < changes.size() && changes[next].frame <= pos; ++next)
                    t = changes[next].targets;
                const uint32_t end = next < changes.size() ? changes[next].frame : frames;
                b.inL = inL.data() + pos;
                b.inR = inR.data() + pos;
                b.outL = bL.data() + pos;
                b.outR = bR.data() + pos;
                b.frames = end - pos;
                cut.path.process(b, t, s.monoBelow, s.dc, cut.peaks);
                pos = end;
                if (pos >= frames && next >= changes.size())
                    break;
            }
        }

        for (uint32_t i = 0; i < frames; ++i) {
            ASSERT_TRUE(same(aL[i], bL[i])) << "stretch " << stretch << " frame " << i << ": " << aL[i] << " vs " << bL[i];
            ASSERT_TRUE(same(aR[i], bR[i])) << "stretch " << stretch << " frame " << i << ": " << aR[i] << " vs " << bR[i];
        }
        ASSERT_TRUE(same(within.peaks.inPeakL.load(), cut.peaks.inPeakL.load()));
        ASSERT_TRUE(same(within.peaks.inPeakR.load(), cut.peaks.inPeakR.load()));
        ASSERT_TRUE(same(within.peaks.outPeakL.load(), cut.peaks.outPeakL.load()));
        ASSERT_TRUE(same(within.peaks.outPeakR.load(), cut.peaks.outPeakR.load())) << "stretch " << stretch;
        for (int r = 0; r < role::Count; ++r) {
            ASSERT_TRUE(same(within.path.smoother(r).current, cut.path.smoother(r).current))
                << "stretch " << stretch << " role " << r;
            ASSERT_TRUE(same(within.path.smoother(r).target, cut.path.smoother(r).target));
        }
        for (int i = 0; i < stage::Count; ++i) {
            const Biquad x = within.path.crossover(i), y = cut.path.crossover(i);
            ASSERT_TRUE(same(x.z1, y.z1) && same(x.z2, y.z2)) << "stretch " << stretch << " stage " << i;
        }
        for (int c = 0; c < 2; ++c)
            ASSERT_TRUE(same(within.path.dc(c).x1, cut.path.dc(c).x1) && same(within.path.dc(c).y1, cut.path.dc(c).y1));
    }
}

// Changes at or past a stretch's end belong to the next: the stretch sounds with the targets in
// force before them, and the next glides to the last of them, as when the host's frame hands
// the new targets to the next stretch. Frames at the end, beyond it, several there, with one
// inside the stretch or not, for a stretch of the size where one change is cut in two and a
// shorter one.
struct EndCase {
    const char* name;
    uint32_t frames;
    std::vector<std::pair<uint32_t, double>> changes; // frame, Gain in dB
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ChangesAtTheEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ChangesAtTheEnd, HoldFromTheNextStretchOnAndTheLastOneWins)
{
    const EndCase& c = GetParam();
    Settings s;
    Rig within(48000.0, s), cut(48000.0, s);
    std::vector<TargetChange> changes;
    Settings last = s;
    for (auto [frame, gain] : c.changes) {
        last.gainDb = gain;
        changes.push_back({frame, last.targets()});
    }
    const uint32_t next = 128;
    const std::vector<float> inL = tone(440.0, 48000.0, c.frames + next), inR = tone(660.0, 48000.0, c.frames + next);
    std::vector<float> aL(inL.size()), aR(inL.size()), bL(inL.size()), bR(inL.size());
    vel::ScopedFlushToZero ftz;
    auto block = [&](std::vector<float>& l, std::vector<float>& r, uint32_t from, uint32_t frames) {
        vel::Stretch b;
        b.inL = inL.data() + from;
        b.inR = inR.data() + from;
        b.outL = l.data() + from;
        b.outR = r.data() + from;
        b.frames = frames;
        return b;
    };
    within.path.process(block(aL, aR, 0, c.frames), s.monoBelow, s.dc, within.peaks, changes);
    within.path.process(block(aL, aR, c.frames, next), s.monoBelow, s.dc, within.peaks);

    // The same frames as stretches cut at the changes inside, the last change given to the next.
    Targets t = s.targets();
    uint32_t pos = 0;
    for (const TargetChange& change : changes) {
        if (change.frame >= c.frames)
            break;
        if (change.frame > pos)
            cut.path.process(block(bL, bR, pos, change.frame - pos), t, s.monoBelow, s.dc, cut.peaks);
        pos = change.frame;
        t = change.targets;
    }
    cut.path.process(block(bL, bR, pos, c.frames - pos), t, s.monoBelow, s.dc, cut.peaks);
    cut.path.process(block(bL, bR, c.frames, next), last.targets(), s.monoBelow, s.dc, cut.peaks);

    for (size_t i = 0; i < aL.size(); ++i) {
        ASSERT_TRUE(same(aL[i], bL[i])) << "frame " << i << ": " << aL[i] << " vs " << bL[i];
        ASSERT_TRUE(same(aR[i], bR[i])) << "frame " << i;
    }
    EXPECT_TRUE(same(within.path.smoother(role::Master).target, last.targets().master));
}

const EndCase endCases[] = {
    {"OneAtTheEnd", 256, {{256, -12.0}}},
    {"OneAtTheEndOfAShortStretch", 16, {{16, -12.0}}},
    {"OneBeyondTheEnd", 256, {{300, -12.0}}},
    {"SeveralAtAndBeyondTheEnd", 256, {{256, -12.0}, {256, 6.0}, {400, -30.0}}},
    {"OneInsideThenSeveralAtTheEnd", 256, {{100, -6.0}, {256, -12.0}, {260, 3.0}}},
    {"SeveralInsideThenOneAtTheEnd", 256, {{10, -6.0}, {100, -20.0}, {256, 3.0}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChangesAtTheEnd, ::testing::ValuesIn(endCases),
                         [](const auto& info) { return info.param.name; });

// Range excludes its end, so seeds 1 to 4 run, each with AVX allowed and not.
INSTANTIATE_TEST_SUITE_P(Seeds, TargetChanges, ::testing::Combine(::testing::Range(1u, 5u), ::testing::Bool()),
                         [](const auto& info) {
                             return "Seed" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Avx" : "Sse2");
                         });

} // namespace
} // namespace hox::test
