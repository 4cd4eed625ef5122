#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tools/host/options.h"
#include "tools/host/plugin_session.h"

namespace vel::host {

// Exit statuses of vel-host.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Says what went wrong on standard error, in one line, and gives the failure status.
int fail(const std::string& error);

// [main-thread] Loads a plug-in file as a host does, by its absolute path (a bare file name
// would send the system loader searching its library folders): a .vst3 bundle or binary as
// VST3, anything else as CLAP. None with a reason.
std::unique_ptr<PluginSession> loadPlugin(const std::string& path, std::string& error);

// [main-thread] Loads the plug-in (CLAP or VST3) and brings it to where a render starts, in the order DAWs
// open a session: activation at the sample rate first, then the state file of --load-state,
// then every --set in order (each is read with the values before it already in place, as
// typing into an editor would be). Each setting is reported on standard output with the value
// text the plug-in now shows. When --save-state is asked for, the state extension must exist,
// so a run that cannot save fails before any work. None with a reason.
std::unique_ptr<PluginSession> preparePlugin(const std::string& path, const Options& options, double sampleRate,
                                             std::string& error);

// Non-interleaved buffers for one process call of a given channel count and block size.
class BlockBuffers {
public:
    BlockBuffers(int channels, uint32_t block);
    float* const* inputs() { return inPointers_.data(); }
    float* const* outputs() { return outPointers_.data(); }
    float* input(int channel) { return in_[static_cast<size_t>(channel)].data(); }
    float* output(int channel) { return out_[static_cast<size_t>(channel)].data(); }
    void deinterleave(const float* frames, uint32_t count);
    void interleave(float* frames, uint32_t count) const;
    int channels() const { return static_cast<int>(in_.size()); }

private:
    std::vector<std::vector<float>> in_, out_;
    std::vector<float*> inPointers_, outPointers_;
};

// Runs one block through the plug-in; false with a reason when it reports an error.
bool processBlock(PluginSession& plugin, BlockBuffers& buffers, uint32_t frames, std::string& error);

// A note on standard error when the plug-in's main ports differ from the channel count it
// is fed, because then the plug-in may leave the audio as it is.
void noteChannelMismatch(const PluginSession& plugin, int channels, const std::string& what);

// Ctrl+C, SIGTERM and SIGHUP end a render cleanly (its output files are removed) instead of
// killing the process.
void catchInterrupt();
bool interrupted();
// The exit status for the signal that interrupted the run: 128 plus its number.
int interruptedStatus();

} // namespace vel::host
