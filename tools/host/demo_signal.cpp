/*
 * Computes each stereo frame from its absolute time alone, keeping nothing between calls. The time
 * is split into a bar and a position within it, which select a chord of four panned voices and a
 * bass note; both are shaped by envelope() and added to a constant offset on each side.
 */
#include "tools/host/demo_signal.h"

#include <cmath>
#include <numbers>

namespace vel::host {
namespace {

constexpr double kBar = 1.0; // seconds
// One row a bar and one column a voice, as note numbers for frequency(); the columns match
// kVoicePan.
constexpr int kChords[4][4] = {{57, 60, 64, 67}, {53, 57, 60, 64}, {48, 55, 60, 64}, {55, 59, 62, 67}};
constexpr int kBassRoots[4] = {33, 29, 36, 31};
constexpr double kVoicePan[4] = {-0.8, -0.3, 0.3, 0.8};
constexpr double kVoiceLevel = 0.08;
constexpr double kBassLevel = 0.3;
constexpr double kBassLeft = 1.0, kBassRight = 0.6;
constexpr double kOffsetLeft = 0.06, kOffsetRight = -0.04;

// Note 69 is 440 Hz and 12 notes make an octave, so note 57 gives 220 Hz.
double frequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Soft edges so neither the chords nor the bass notes click.
double envelope(double t, double length, double attack, double release)
{
    // Rises from 0 over attack and falls to 0 at length. For a bar of 1 s with 0.02 and 0.04, both
    // t = 0.01 and t = 0.98 give 0.5. The fmax holds the level at 0 past the end.
    return std::fmin(1.0, t / attack) * std::fmin(1.0, std::fmax(0.0, length - t) / release);
}

} // namespace

void demoSignal(double sampleRate, uint64_t firstFrame, uint32_t frames, float* left, float* right)
{
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    for (uint32_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(firstFrame + i) / sampleRate;
        double barStart = std::floor(t / kBar) * kBar;
        // At t = 5.25 the bar starts at 5, the chord is row 1 and tb is 0.25; the progression
        // repeats after four bars.
        int bar = static_cast<int>(barStart / kBar) % 4;
        double tb = t - barStart;

        double l = kOffsetLeft, r = kOffsetRight;
        double padEnvelope = envelope(tb, kBar, 0.02, 0.04);
        for (int v = 0; v < 4; ++v) {
            double f = frequency(kChords[bar][v]);
            // The right side slightly detuned: the two sides differ, as in a real stereo pad.
            double pl = kTwoPi * f * tb, pr = kTwoPi * (f + 0.35) * tb;
            // Phases count from the start of the bar and so jump at each new one, where the
            // envelope is 0 and hides it.
            double wl = std::sin(pl) + 0.3 * std::sin(2 * pl) + 0.15 * std::sin(3 * pl);
            double wr = std::sin(pr) + 0.3 * std::sin(2 * pr) + 0.15 * std::sin(3 * pr);
            // Maps a pan of -1 to 1 onto 0 to a quarter turn, so the squares of cosine and sine
            // add up to 1 and a voice keeps its power wherever it sits.
            double angle = (kVoicePan[v] + 1.0) * std::numbers::pi / 4.0;
            l += kVoiceLevel * padEnvelope * std::cos(angle) * wl;
            r += kVoiceLevel * padEnvelope * std::sin(angle) * wr;
        }

        constexpr double kEighth = kBar / 4.0;
        double noteStart = std::floor(tb / kEighth) * kEighth;
        double tn = tb - noteStart;
        int step = static_cast<int>(noteStart / kEighth);
        // Odd steps play an octave higher: in the first bar, notes 33 and 45 alternate, 55 Hz and
        // 110 Hz.
        double fb = frequency(kBassRoots[bar] + ((step & 1) ? 12 : 0));
        // The phase restarts with each note, under an envelope that starts and ends at 0; the
        // exponential lets the note fade to about 0.47 over its quarter second.
        double bass = (std::sin(kTwoPi * fb * tn) + 0.25 * std::sin(2 * kTwoPi * fb * tn)) *
                      envelope(tn, kEighth, 0.005, 0.01) * std::exp(-3.0 * tn);
        l += kBassLevel * kBassLeft * bass;
        r += kBassLevel * kBassRight * bass;

        left[i] = static_cast<float>(l);
        right[i] = static_cast<float>(r);
    }
}

} // namespace vel::host
