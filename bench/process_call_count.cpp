// The calls of bench_process_call without the clock, for counting instructions, which unlike
// times do not depend on what else the machine runs:
//   valgrind --tool=callgrind --toggle-collect='*measuredCalls*' build/bench/count_process_call every 256
// then divide the total by the number of calls (1000). Settings as in the benchmark:
//   count_process_call defaults|every|gliding FRAMES
//   count_process_call automation ID EVENTS      (256-frame calls; ID 0 Gain, 7 Mono Below)
// IVRA_CLAP names another build of the plug-in to count.
#include "vel/hosting/hosted_plugin.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

enum : clap_id { Gain = 0, Balance = 1, Width = 2, PhaseLeft = 3, Swap = 5, Mono = 6, MonoBelow = 7, DcFilter = 8 };

constexpr uint32_t kMaxFrames = 4096;
constexpr int kCalls = 1000;

bool CLAP_ABI dropEvent(const clap_output_events*, const clap_event_header*) { return true; }
const clap_output_events kNoOutput{nullptr, dropEvent};

struct Buffers {
    std::vector<float> inL, inR, outL, outR;
    float* in[2];
    float* out[2];
    Buffers() : inL(kMaxFrames), inR(kMaxFrames), outL(kMaxFrames), outR(kMaxFrames)
    {
        in[0] = inL.data();
        in[1] = inR.data();
        out[0] = outL.data();
        out[1] = outR.data();
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        for (uint32_t i = 0; i < kMaxFrames; ++i) {
            inL[i] = d(rng);
            inR[i] = d(rng);
        }
    }
};

void call(const clap_plugin* plugin, Buffers& b, uint32_t frames, const vel::hosting::InputEvents& events)
{
    vel::hosting::ProcessCall c(b.in, 2, b.out, 2, frames, events.list(), &kNoOutput);
    plugin->process(plugin, &c.process);
}

// The counted part: the calls alone, alternating between two event lists.
__attribute__((noinline)) void measuredCalls(const clap_plugin* plugin, Buffers& b, uint32_t frames,
                                             const vel::hosting::InputEvents (&events)[2])
{
    for (int i = 0; i < kCalls; ++i)
        call(plugin, b, frames, events[i & 1]);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s defaults|every|gliding FRAMES | automation ID EVENTS\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const char* path = std::getenv("IVRA_CLAP");
    std::string error;
    auto hosted = vel::hosting::HostedPlugin::load(path ? path : IVRA_CLAP_PATH, error);
    if (!hosted || !hosted->activate(48000.0, kMaxFrames)) {
        std::fprintf(stderr, "cannot load Ivra.clap: %s\n", error.c_str());
        return 1;
    }
    const clap_plugin* plugin = hosted->plugin();
    Buffers buffers;

    vel::hosting::InputEvents setting, none, events[2];
    if (mode != "defaults") {
        for (auto [id, value] : {std::pair<clap_id, double>{Mono, 2}, {MonoBelow, 120}, {DcFilter, 1}, {Width, 150},
                                 {Balance, -30}, {PhaseLeft, 1}, {Swap, 1}, {Gain, -3}})
            setting.addParamValue(0, id, value);
    }
    hosted->extension<clap_plugin_params>(CLAP_EXT_PARAMS)->flush(plugin, setting.list(), &kNoOutput);
    for (int i = 0; i < 32; ++i)
        call(plugin, buffers, kMaxFrames, none);

    uint32_t frames = static_cast<uint32_t>(std::atoi(argv[2]));
    if (mode == "gliding") {
        events[0].addParamValue(0, PhaseLeft, 0);
        events[0].addParamValue(0, Swap, 0);
        events[0].addParamValue(0, Gain, -6);
        events[1].addParamValue(0, PhaseLeft, 1);
        events[1].addParamValue(0, Swap, 1);
        events[1].addParamValue(0, Gain, -3);
    } else if (mode == "automation") {
        const auto id = static_cast<clap_id>(std::atoi(argv[2]));
        const auto count = static_cast<uint32_t>(argc > 3 ? std::atoi(argv[3]) : 0);
        frames = 256;
        for (uint32_t c = 0; c < 2; ++c)
            for (uint32_t k = 0; k < count; ++k) {
                const bool odd = ((k + c * count) & 1) != 0;
                events[c].addParamValue((2 * k + 1) * frames / (2 * count), id,
                                        id == Gain ? (odd ? -3.5 : -3.0) : (odd ? 121.0 : 120.0));
            }
    }
    if (frames == 0 || frames > kMaxFrames) {
        std::fprintf(stderr, "frames must be 1..%u\n", kMaxFrames);
        return 2;
    }
    measuredCalls(plugin, buffers, frames, events);
    return 0;
}
