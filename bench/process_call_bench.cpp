// Cost of Ivra's whole process call per stereo frame, as a host pays it: the built Ivra.clap
// loaded through clap_entry, the shell's processing frame with its value events, and the
// signal path together. Run: build/bench/bench_process_call
#include "vel/hosting/hosted_plugin.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Ivra's parameter ids.
enum : clap_id { Gain = 0, Balance = 1, Width = 2, PhaseLeft = 3, Swap = 5, Mono = 6, MonoBelow = 7, DcFilter = 8 };

constexpr double kRate = 48000.0;
constexpr uint32_t kMaxFrames = 4096;

// The plug-in's output events go nowhere: there are no editor edits to hand over.
bool CLAP_ABI dropEvent(const clap_output_events*, const clap_event_header*) { return true; }
const clap_output_events kNoOutput{nullptr, dropEvent};

struct Instance {
    std::unique_ptr<vel::hosting::HostedPlugin> hosted;
    std::vector<float> inL, inR, outL, outR;
    float* in[2];
    float* out[2];
    int64_t steadyTime = 0;

    explicit Instance(benchmark::State& state)
        : inL(kMaxFrames), inR(kMaxFrames), outL(kMaxFrames), outR(kMaxFrames),
          in{inL.data(), inR.data()}, out{outL.data(), outR.data()}
    {
        std::string error;
        // IVRA_CLAP names another build of the plug-in to compare with this one.
        const char* path = std::getenv("IVRA_CLAP");
        hosted = vel::hosting::HostedPlugin::load(path ? path : IVRA_CLAP_PATH, error);
        if (!hosted || !hosted->activate(kRate, kMaxFrames)) {
            state.SkipWithError(("cannot load Ivra.clap: " + error).c_str());
            hosted.reset();
            return;
        }
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (uint32_t i = 0; i < kMaxFrames; ++i) {
            inL[i] = d(rng);
            inR[i] = d(rng);
        }
    }

    // Values set between calls, as the host's flush does.
    void set(std::initializer_list<std::pair<clap_id, double>> values)
    {
        vel::hosting::InputEvents events;
        for (auto [id, value] : values)
            events.addParamValue(0, id, value);
        auto* params = hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS);
        params->flush(hosted->plugin(), events.list(), &kNoOutput);
    }

    void process(uint32_t frames, const vel::hosting::InputEvents& events)
    {
        vel::hosting::ProcessCall call(in, 2, out, 2, frames, events.list(), &kNoOutput);
        call.process.steady_time = steadyTime;
        steadyTime += frames;
        hosted->plugin()->process(hosted->plugin(), &call.process);
    }

    // Long enough for every glide to land.
    void settle()
    {
        const vel::hosting::InputEvents none;
        for (int i = 0; i < 32; ++i)
            process(kMaxFrames, none);
    }
};

void perFrame(benchmark::State& state, uint32_t frames)
{
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(frames),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Bass mono at 120 Hz, DC filter on, width 150 %, balance L30, left polarity flipped, swap,
// gain -3 dB.
void everyStage(Instance& p)
{
    p.set({{Mono, 2}, {MonoBelow, 120}, {DcFilter, 1}, {Width, 150}, {Balance, -30}, {PhaseLeft, 1}, {Swap, 1},
           {Gain, -3}});
}

// Calls of range(0) frames without events, once every glide has landed.
void settledCalls(benchmark::State& state, void (*setup)(Instance&))
{
    Instance p(state);
    if (!p.hosted)
        return;
    const auto frames = static_cast<uint32_t>(state.range(0));
    const vel::hosting::InputEvents none;
    if (setup)
        setup(p);
    p.settle();
    for (auto _ : state) {
        p.process(frames, none);
        benchmark::ClobberMemory();
    }
    perFrame(state, frames);
}

void Defaults(benchmark::State& state) { settledCalls(state, nullptr); }
void EveryStage(benchmark::State& state) { settledCalls(state, everyStage); }

// Every stage working, and at the first frame of every call the left polarity, swap and gain
// turn over, so that the smoothers before and after the crossover never land.
void Gliding(benchmark::State& state)
{
    Instance p(state);
    if (!p.hosted)
        return;
    const auto frames = static_cast<uint32_t>(state.range(0));
    everyStage(p);
    p.settle();
    vel::hosting::InputEvents turns[2];
    turns[0].addParamValue(0, PhaseLeft, 0);
    turns[0].addParamValue(0, Swap, 0);
    turns[0].addParamValue(0, Gain, -6);
    turns[1].addParamValue(0, PhaseLeft, 1);
    turns[1].addParamValue(0, Swap, 1);
    turns[1].addParamValue(0, Gain, -3);
    int turn = 0;
    for (auto _ : state) {
        p.process(frames, turns[turn]);
        turn ^= 1;
        benchmark::ClobberMemory();
    }
    perFrame(state, frames);
}

// range(0): parameter id (Gain or Mono Below); range(1): value events per 256-frame call, spread
// over it, each one a new value. Every stage working otherwise.
void Automation(benchmark::State& state)
{
    Instance p(state);
    if (!p.hosted)
        return;
    constexpr uint32_t frames = 256;
    const auto id = static_cast<clap_id>(state.range(0));
    const auto count = static_cast<uint32_t>(state.range(1));
    everyStage(p);
    p.settle();
    // Two calls' worth, so that the value at the start of one call differs from the last of
    // the call before.
    vel::hosting::InputEvents calls[2];
    for (int c = 0; c < 2; ++c)
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t time = (2 * k + 1) * frames / (2 * count);
            const bool odd = ((k + c * count) & 1) != 0;
            calls[c].addParamValue(time, id, id == Gain ? (odd ? -3.5 : -3.0) : (odd ? 121.0 : 120.0));
        }
    int c = 0;
    for (auto _ : state) {
        p.process(frames, calls[c]);
        c ^= 1;
        benchmark::ClobberMemory();
    }
    state.SetLabel(id == Gain ? "gain" : "mono_below");
    perFrame(state, frames);
}

} // namespace

BENCHMARK(Defaults)->Arg(32)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);
BENCHMARK(EveryStage)->Arg(32)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);
BENCHMARK(Gliding)->Arg(32)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);
BENCHMARK(Automation)->ArgsProduct({{Gain, MonoBelow}, {0, 1, 8, 64, 256}});

BENCHMARK_MAIN();
