// Cost of Ivra's signal path per stereo frame, against copying the block and against a plain
// gain multiply. Run: build/bench/bench_signal_path
#include "ivra/signal_path.h"
#include "vel/core/float_mode.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

struct Buffers {
    std::vector<float> inL, inR, outL, outR;
    explicit Buffers(size_t n) : inL(n), inR(n), outL(n), outR(n)
    {
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (size_t i = 0; i < n; ++i) {
            inL[i] = d(rng);
            inR[i] = d(rng);
        }
    }
    vel::Stretch block()
    {
        vel::Stretch b;
        b.inL = inL.data();
        b.inR = inR.data();
        b.outL = outL.data();
        b.outR = outR.data();
        b.frames = static_cast<uint32_t>(inL.size());
        return b;
    }
};

void perFrame(benchmark::State& state)
{
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Copy(benchmark::State& state)
{
    Buffers buf(static_cast<size_t>(state.range(0)));
    const size_t bytes = buf.inL.size() * sizeof(float);
    for (auto _ : state) {
        std::memcpy(buf.outL.data(), buf.inL.data(), bytes);
        std::memcpy(buf.outR.data(), buf.inR.data(), bytes);
        benchmark::ClobberMemory();
    }
    perFrame(state);
}

void Gain(benchmark::State& state)
{
    Buffers buf(static_cast<size_t>(state.range(0)));
    float g = 0.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g);
        const size_t n = buf.inL.size();
        for (size_t i = 0; i < n; ++i) {
            buf.outL[i] = buf.inL[i] * g;
            buf.outR[i] = buf.inR[i] * g;
        }
        benchmark::ClobberMemory();
    }
    perFrame(state);
}

// range(1): 1 lets the AVX-encoded copy of the loop run where the processor has AVX,
// 0 keeps to the SSE2 copy.
void useCopy(benchmark::State& state, hox::SignalPath& path)
{
    path.allowAvx(state.range(1) != 0);
    state.SetLabel(path.usesAvx() ? "avx" : "sse2");
}

void Defaults(benchmark::State& state)
{
    vel::ScopedFlushToZero ftz;
    Buffers buf(static_cast<size_t>(state.range(0)));
    hox::SignalPath path;
    useCopy(state, path);
    hox::PeakCells peaks;
    const hox::Targets targets = hox::makeTargets(0, 0, 100, 0, 0, 0, 0, 0);
    path.prepare(48000.0, targets);
    const vel::Stretch block = buf.block();
    for (auto _ : state) {
        path.process(block, targets, 120.0, false, peaks);
        benchmark::ClobberMemory();
    }
    perFrame(state);
}

// Bass mono, DC filter on, width 150 %, balance L30, and polarity and swap turned over on
// every block so that their smoothers never land.
void EveryStage(benchmark::State& state)
{
    vel::ScopedFlushToZero ftz;
    Buffers buf(static_cast<size_t>(state.range(0)));
    hox::SignalPath path;
    useCopy(state, path);
    hox::PeakCells peaks;
    const hox::Targets a = hox::makeTargets(-3, -30, 150, 1, 0, 1, 2, 0);
    const hox::Targets b = hox::makeTargets(-3, -30, 150, 0, 1, 0, 2, 0);
    path.prepare(48000.0, a);
    const vel::Stretch block = buf.block();
    bool flip = false;
    for (auto _ : state) {
        path.process(block, flip ? b : a, 120.0, true, peaks);
        flip = !flip;
        benchmark::ClobberMemory();
    }
    perFrame(state);
}

} // namespace

BENCHMARK(Copy)->Arg(32)->Arg(256)->Arg(1024);
BENCHMARK(Gain)->Arg(32)->Arg(256)->Arg(1024);
BENCHMARK(Defaults)->ArgsProduct({{32, 256, 1024}, {1, 0}});
BENCHMARK(EveryStage)->ArgsProduct({{32, 256, 1024}, {1, 0}});

BENCHMARK_MAIN();
