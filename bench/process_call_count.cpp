// The calls of bench_process_call without the clock, for counting instructions, which unlike
// times do not depend on what else the machine runs:
//   valgrind --tool=callgrind --toggle-collect='*measuredCalls*' build/bench/count_process_call every 256
// then divide the total by the number of calls (1000). Settings as in the benchmark:
//   count_process_call defaults|every|gliding FRAMES
//   count_process_call automation ID EVENTS [repeat]   (256-frame calls; ID 0 Gain, 2 Width,
//                                      3 Phase L, 7 Mono Below; repeat: the value in force each time)
// IVRA_CLAP names another build of the plug-in to count.
#include "bench/process_calls.h"

#include <cstdio>

namespace {

constexpr int kCalls = 1000;

// The counted part: the calls alone, alternating between two event lists.
__attribute__((noinline)) void measuredCalls(bench::CallRig& rig, uint32_t frames,
                                             const vel::hosting::InputEvents (&calls)[2])
{
    for (int i = 0; i < kCalls; ++i)
        rig.process(frames, calls[i & 1]);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s defaults|every|gliding FRAMES | automation ID EVENTS [repeat]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    bench::CallRig rig;
    if (!rig.error.empty()) {
        std::fprintf(stderr, "cannot run Ivra.clap: %s\n", rig.error.c_str());
        return 1;
    }
    if (mode != "defaults")
        bench::everyStage(rig);
    rig.settle();

    vel::hosting::InputEvents calls[2];
    auto frames = static_cast<uint32_t>(std::atoi(argv[2]));
    if (mode == "gliding") {
        bench::glideTurns(calls);
    } else if (mode == "automation") {
        frames = 256;
        bench::automation(calls, static_cast<clap_id>(std::atoi(argv[2])),
                          static_cast<uint32_t>(argc > 3 ? std::atoi(argv[3]) : 0), frames,
                          argc > 4 && std::string(argv[4]) == "repeat");
    }
    if (frames == 0 || frames > bench::kMaxFrames) {
        std::fprintf(stderr, "frames must be 1..%u\n", bench::kMaxFrames);
        return 2;
    }
    measuredCalls(rig, frames, calls);
    return 0;
}
