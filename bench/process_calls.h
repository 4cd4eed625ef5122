#pragma once
// The process calls that bench_process_call times and count_process_call counts: the built
// Ivra.clap (or the build IVRA_CLAP names) loaded through clap_entry and activated at 48 kHz,
// noise on both inputs, and the settings and event lists of each benchmark.
#include "vel/hosting/hosted_plugin.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Ivra's parameter ids.
enum : clap_id { Gain = 0, Balance = 1, Width = 2, PhaseLeft = 3, Swap = 5, Mono = 6, MonoBelow = 7, DcFilter = 8 };

constexpr uint32_t kMaxFrames = 4096;

class CallRig {
public:
    // Empty error: loaded and active.
    CallRig() : inL_(kMaxFrames), inR_(kMaxFrames), outL_(kMaxFrames), outR_(kMaxFrames)
    {
        const char* path = std::getenv("IVRA_CLAP");
        hosted_ = vel::hosting::HostedPlugin::load(path ? path : IVRA_CLAP_PATH, error);
        if (hosted_ && !hosted_->activate(48000.0, kMaxFrames))
            error = "activate failed";
        if (!hosted_ && error.empty())
            error = "not loaded";
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (uint32_t i = 0; i < kMaxFrames; ++i) {
            inL_[i] = d(rng);
            inR_[i] = d(rng);
        }
    }

    std::string error;

    // Values set between calls, as the host's flush does.
    void set(std::initializer_list<std::pair<clap_id, double>> values)
    {
        vel::hosting::InputEvents events;
        for (auto [id, value] : values)
            events.addParamValue(0, id, value);
        hosted_->extension<clap_plugin_params>(CLAP_EXT_PARAMS)
            ->flush(hosted_->plugin(), events.list(), vel::kDiscardEvents.list());
    }

    // The plug-in's output events go nowhere: there are no editor edits to hand over.
    void process(uint32_t frames, const vel::hosting::InputEvents& events)
    {
        float* in[2] = {inL_.data(), inR_.data()};
        float* out[2] = {outL_.data(), outR_.data()};
        vel::hosting::ProcessCall call(in, 2, out, 2, frames, events.list(), vel::kDiscardEvents.list());
        call.process.steady_time = steadyTime_;
        steadyTime_ += frames;
        hosted_->plugin()->process(hosted_->plugin(), &call.process);
    }

    // Long enough for every glide to land.
    void settle()
    {
        const vel::hosting::InputEvents none;
        for (int i = 0; i < 32; ++i)
            process(kMaxFrames, none);
    }

private:
    std::unique_ptr<vel::hosting::HostedPlugin> hosted_;
    std::vector<float> inL_, inR_, outL_, outR_;
    int64_t steadyTime_ = 0;
};

// Bass mono at 120 Hz, DC filter on, width 150 %, balance L30, left polarity flipped, swap,
// gain -3 dB.
inline void everyStage(CallRig& rig)
{
    rig.set({{Mono, 2},
             {MonoBelow, 120},
             {DcFilter, 1},
             {Width, 150},
             {Balance, -30},
             {PhaseLeft, 1},
             {Swap, 1},
             {Gain, -3}});
}

// For alternate calls: at frame 0 left polarity, swap and gain turn over, so that the
// smoothers before and after the crossover never land.
inline void glideTurns(vel::hosting::InputEvents (&calls)[2])
{
    for (int c = 0; c < 2; ++c) {
        calls[c].addParamValue(0, PhaseLeft, c);
        calls[c].addParamValue(0, Swap, c);
        calls[c].addParamValue(0, Gain, c ? -3.0 : -6.0);
    }
}

// The two values automation alternates between for a parameter; the first is the one
// everyStage sets.
inline std::pair<double, double> automationValues(clap_id id)
{
    switch (id) {
    case Gain:
        return {-3.0, -3.5};
    case Width:
        return {150.0, 151.0};
    case PhaseLeft:
        return {1.0, 0.0};
    default:
        return {120.0, 121.0}; // Mono Below
    }
}

inline const char* automationLabel(clap_id id, bool repeat)
{
    const char* const names[2][4] = {{"gain", "width", "phase_left", "mono_below"},
                                     {"gain_repeated", "width_repeated", "phase_left_repeated", "mono_below_repeated"}};
    const int k = id == Gain ? 0 : id == Width ? 1 : id == PhaseLeft ? 2 : 3;
    return names[repeat ? 1 : 0][k];
}

// For alternate calls of `frames`: count value events of id spread over each call, each one a
// new value, also from the last of one call to the first of the next; with repeat, every one
// the value already in force.
inline void automation(vel::hosting::InputEvents (&calls)[2], clap_id id, uint32_t count, uint32_t frames,
                       bool repeat = false)
{
    const auto [first, second] = automationValues(id);
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t k = 0; k < count; ++k) {
            const bool odd = !repeat && ((k + c * count) & 1) != 0;
            calls[c].addParamValue((2 * k + 1) * frames / (2 * count), id, odd ? second : first);
        }
}

} // namespace bench
