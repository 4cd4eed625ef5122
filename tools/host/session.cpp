/*
 * Holds the steps that the rendering commands share: opening and setting up a plug-in, moving
 * audio between interleaved and per-channel layout, reporting errors, and noticing signals. Setup
 * returns a session only when each requested step has worked; otherwise the session is destroyed
 * and the reason is left in the error string. The signal handler only records the signal, and a
 * render loop has to poll for it between blocks.
 */
#include "tools/host/session.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/host/param_setting.h"
#include "tools/host/state_file.h"

namespace vel::host {
namespace {

// Zero until a signal arrives, then its number. This type can be written from a signal handler
// without the main code seeing a half-written value.
volatile std::sig_atomic_t interruptSeen = 0;

extern "C" void onInterrupt(int signal) { interruptSeen = signal; }

} // namespace

std::unique_ptr<PluginSession> loadPlugin(const std::string& path, std::string& error)
{
    std::error_code problem;
    auto status = std::filesystem::status(path, problem);
    if (problem || !std::filesystem::exists(status)) {
        error = "cannot load " + path + ": no such file";
        return nullptr;
    }
    std::filesystem::path absolute = std::filesystem::absolute(path, problem);
    // If the absolute path cannot be worked out, the path is tried as it was given.
    return openSession(problem ? path : absolute.string(), error);
}

std::unique_ptr<PluginSession> preparePlugin(const std::string& path, const Options& options, double sampleRate,
                                             std::string& error)
{
    std::unique_ptr<PluginSession> plugin = loadPlugin(path, error);
    if (!plugin)
        return nullptr;
    // Asked before activation, so a plug-in without state support is turned away before a state
    // file is loaded or a setting applied.
    if (!options.saveState.empty() && !offersState(*plugin, error))
        return nullptr;
    if (!plugin->activate(sampleRate, options.block)) {
        char rate[64];
        std::snprintf(rate, sizeof rate, "%g", sampleRate);
        error = std::string("the plug-in did not activate at ") + rate + " Hz";
        return nullptr;
    }
    if (!options.loadState.empty() && !loadStateFile(*plugin, options.loadState, error))
        return nullptr;
    for (const std::string& assignment : options.settings) {
        std::optional<ParamSetting> setting = resolveSetting(*plugin, assignment, error);
        if (!setting)
            return nullptr;
        if (!applySetting(*plugin, *setting)) {
            error = "the plug-in has no parameters to set, so " + setting->name + " cannot be set";
            return nullptr;
        }
        // The value is read back from the plug-in instead of echoing the request, since the
        // plug-in may hold something else. If it has a value but no text for it, the plain number
        // is printed.
        std::optional<double> now = plugin->value(setting->id);
        std::string text = now ? plugin->valueText(setting->id, *now) : std::string();
        if (text.empty() && now)
            text = std::to_string(*now);
        std::printf("set %s to %s\n", setting->name.c_str(), text.c_str());
    }
    return plugin;
}

// The pointer arrays refer to the storage of the inner vectors, so those must never be resized
// after construction. Each channel holds block frames, which is the most that one call may convert
// or process.
BlockBuffers::BlockBuffers(int channels, uint32_t block)
    : in_(static_cast<size_t>(channels), std::vector<float>(block)),
      out_(static_cast<size_t>(channels), std::vector<float>(block))
{
    for (int c = 0; c < channels; ++c) {
        inPointers_.push_back(in_[static_cast<size_t>(c)].data());
        outPointers_.push_back(out_[static_cast<size_t>(c)].data());
    }
}

void BlockBuffers::deinterleave(const float* frames, uint32_t count)
{
    size_t channels = in_.size();
    for (size_t c = 0; c < channels; ++c)
        for (uint32_t i = 0; i < count; ++i)
            in_[c][i] = frames[i * channels + c];
}

void BlockBuffers::interleave(float* frames, uint32_t count) const
{
    size_t channels = out_.size();
    for (size_t c = 0; c < channels; ++c)
        for (uint32_t i = 0; i < count; ++i)
            frames[i * channels + c] = out_[c][i];
}

bool processBlock(PluginSession& plugin, BlockBuffers& buffers, uint32_t frames, std::string& error)
{
    // The channel count comes from the buffers themselves, so it matches the number of pointers
    // handed over. The caller keeps frames within the block size.
    uint32_t channels = static_cast<uint32_t>(buffers.channels());
    if (!plugin.process(buffers.inputs(), buffers.outputs(), channels, frames)) {
        error = "the plug-in reported an error while processing";
        return false;
    }
    return true;
}

void noteChannelMismatch(const PluginSession& plugin, int channels, const std::string& what)
{
    const std::optional<uint32_t> inputChannels = plugin.mainInputChannels();
    // A plug-in that does not state its input channels gets no note, as there is nothing to
    // compare.
    if (inputChannels && *inputChannels != static_cast<uint32_t>(channels))
        std::fprintf(stderr,
                     "vel-host: note: %s has %d channel%s and the plug-in's main input %u; it is fed as it is, "
                     "and the plug-in may pass it through unprocessed\n",
                     what.c_str(), channels, channels == 1 ? "" : "s", *inputChannels);
}

int fail(const std::string& error)
{
    std::fprintf(stderr, "vel-host: %s\n", error.c_str());
    return kExitFailed;
}

void catchInterrupt()
{
#ifdef SIGHUP
    // SIGHUP does not exist on every platform, Windows among them, so it is included only where
    // the headers define it.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
#else
    for (int signal : {SIGINT, SIGTERM})
#endif
        std::signal(signal, onInterrupt);
}

bool interrupted() { return interruptSeen != 0; }

// Meaningful only once interrupted() is true. SIGINT, number 2, gives 130.
int interruptedStatus() { return 128 + static_cast<int>(interruptSeen); }

} // namespace vel::host
