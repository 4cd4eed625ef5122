// Cost of Ivra's whole process call per stereo frame, as a host pays it: the built Ivra.clap
// loaded through clap_entry, the shell's processing frame with its value events, and the
// signal path together. Run: build/bench/bench_process_call
#include "bench/process_calls.h"

#include <benchmark/benchmark.h>

namespace {

using bench::CallRig;
using vel::hosting::InputEvents;

void perFrame(benchmark::State& state, uint32_t frames)
{
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Calls of `frames`, alternating between two event lists, after setup and every glide landed.
void timeCalls(benchmark::State& state, uint32_t frames, void (*setup)(CallRig&), const InputEvents (&calls)[2])
{
    CallRig rig;
    if (!rig.error.empty()) {
        state.SkipWithError(("cannot run Ivra.clap: " + rig.error).c_str());
        return;
    }
    if (setup)
        setup(rig);
    rig.settle();
    int c = 0;
    for (auto _ : state) {
        rig.process(frames, calls[c]);
        c ^= 1;
        benchmark::ClobberMemory();
    }
    perFrame(state, frames);
}

// range(0): frames per call.
void Defaults(benchmark::State& state)
{
    const InputEvents none[2];
    timeCalls(state, static_cast<uint32_t>(state.range(0)), nullptr, none);
}

void EveryStage(benchmark::State& state)
{
    const InputEvents none[2];
    timeCalls(state, static_cast<uint32_t>(state.range(0)), bench::everyStage, none);
}

void Gliding(benchmark::State& state)
{
    InputEvents turns[2];
    bench::glideTurns(turns);
    timeCalls(state, static_cast<uint32_t>(state.range(0)), bench::everyStage, turns);
}

// range(0): parameter id (Gain, Width, Phase L or Mono Below); range(1): value events per
// 256-frame call; range(2): 1 when every event repeats the value in force. Every stage working
// otherwise.
void Automation(benchmark::State& state)
{
    const auto id = static_cast<clap_id>(state.range(0));
    const bool repeat = state.range(2) != 0;
    InputEvents calls[2];
    bench::automation(calls, id, static_cast<uint32_t>(state.range(1)), 256, repeat);
    state.SetLabel(bench::automationLabel(id, repeat));
    timeCalls(state, 256, bench::everyStage, calls);
}

} // namespace

BENCHMARK(Defaults)->Arg(32)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);
BENCHMARK(EveryStage)->Arg(32)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);
BENCHMARK(Gliding)->Arg(32)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);
BENCHMARK(Automation)->ArgsProduct({{bench::Gain, bench::Width, bench::PhaseLeft, bench::MonoBelow}, {0, 1, 8, 64, 256}, {0, 1}});

BENCHMARK_MAIN();
