#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "tools/host/channel_levels.h"
#include "tools/host/commands.h"
#include "tools/host/demo_signal.h"
#include "tools/host/session.h"
#include "tools/host/state_file.h"

namespace vel::host {
namespace {

double decibels(double level) { return level > 0.0 ? 20.0 * std::log10(level) : -INFINITY; }

void printLevels(const char* side, const char* channel, const ChannelLevels& levels)
{
    std::printf("%-3s %s  peak %.6f (%7.2f dBFS)  rms %.6f (%7.2f dBFS)  mean %+.6f\n", side, channel, levels.peak,
                decibels(levels.peak), levels.rms(), decibels(levels.rms()), levels.mean());
}

} // namespace

// The demo signal through the plug-in without any file: a smoke test for builds that have no
// sound file library, and a quick look at what the settings do to the levels.
int runRenderTest(const Options& options)
{
    std::string error;
    std::unique_ptr<PluginSession> plugin = preparePlugin(options.arguments[0], options, options.rate, error);
    if (!plugin)
        return fail(error);

    catchInterrupt();
    BlockBuffers buffers(2, options.block);
    ChannelLevels levels[2][2]; // [in, out][left, right]
    uint64_t done = 0;
    while (done < options.frames) {
        if (interrupted()) {
            fail("interrupted");
            return interruptedStatus();
        }
        uint32_t frames = static_cast<uint32_t>(std::min<uint64_t>(options.block, options.frames - done));
        demoSignal(options.rate, done, frames, buffers.input(0), buffers.input(1));
        if (!processBlock(*plugin, buffers, frames, error))
            return fail(error);
        for (int c = 0; c < 2; ++c) {
            levels[0][c].add(buffers.input(c), frames);
            levels[1][c].add(buffers.output(c), frames);
        }
        done += frames;
    }
    plugin->deactivate();

    // A run whose output is broken has failed: its state is not saved either.
    uint64_t broken = levels[1][0].nonFinite + levels[1][1].nonFinite;
    if (!options.saveState.empty() && broken == 0 && !saveStateFile(*plugin, options.saveState, error))
        return fail(error);

    std::printf("render-test: %llu frames of the demo signal at %g Hz in blocks of %u\n",
                static_cast<unsigned long long>(done), options.rate, options.block);
    const char* names[2] = {"L", "R"};
    for (int c = 0; c < 2; ++c)
        printLevels("in", names[c], levels[0][c]);
    for (int c = 0; c < 2; ++c)
        printLevels("out", names[c], levels[1][c]);
    if (!options.saveState.empty() && broken == 0)
        std::printf("saved the plug-in's state to %s\n", options.saveState.c_str());
    if (broken > 0)
        return fail("the output holds " + std::to_string(broken) + " samples that are not finite");
    return kExitOk;
}

} // namespace vel::host
