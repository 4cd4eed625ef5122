/*
 * Streams a sound file block by block through a plug-in into a new sound file of the same format.
 * The input is opened first because its sample rate and channel count set up the plug-in, the
 * buffers and the output. Audio goes to a temporary file that takes its final name only after
 * reading, processing and closing have all succeeded. Errors return early and leave the cleanup to
 * destructors.
 */
#include <cstdio>
#include <optional>
#include <vector>

#include "tools/host/commands.h"
#include "tools/host/pending_file.h"
#include "tools/host/progress_bar.h"
#include "tools/host/session.h"
#include "tools/host/sound_file.h"
#include "tools/host/state_file.h"

namespace vel::host {

int runRender(const Options& options)
{
    const std::string& pluginPath = options.arguments[0];
    const std::string& inPath = options.arguments[1];
    const std::string& outPath = options.arguments[2];
    std::string error;
    // Before any file of ours exists, so a signal can never leave one behind.
    catchInterrupt();

    std::unique_ptr<SoundFile> in = SoundFile::openRead(inPath, error);
    if (!in)
        return fail(error);
    const SoundFormat format = in->format();
    if (in->announcedFrames() > format.frames) {
        // A copy that was cut off would otherwise render as if it were whole.
        std::string what = inPath + " is shorter than its header says: it holds " + std::to_string(format.frames) +
                           " of " + std::to_string(in->announcedFrames()) + " frames";
        if (!options.acceptShort)
            return fail(what + " (--accept-short renders what is there)");
        std::fprintf(stderr, "vel-host: note: %s; rendering what is there\n", what.c_str());
    }
    std::unique_ptr<PluginSession> plugin = preparePlugin(pluginPath, options, format.sampleRate, error);
    if (!plugin)
        return fail(error);
    noteChannelMismatch(*plugin, format.channels, inPath);

    // Declared before the sound file that writes to it, so on an early return the sound file is
    // destroyed, and its handle closed, before the temporary file is removed.
    PendingFile pendingOut(outPath);
    std::unique_ptr<SoundFile> out = SoundFile::openWrite(pendingOut.temporary(), format, error);
    if (!out)
        return fail("cannot create " + outPath + ": " + error);

    BlockBuffers buffers(format.channels, options.block);
    std::vector<float> interleaved(static_cast<size_t>(format.channels) * options.block);
    ProgressBar progress(static_cast<uint64_t>(format.frames), format.sampleRate);
    uint64_t done = 0;
    for (;;) {
        // Checked once per block, so a signal takes effect after the current block is finished.
        // Returning from here runs the destructors that discard the output.
        if (interrupted()) {
            fail("interrupted; nothing was written");
            return interruptedStatus();
        }
        // The last block may be shorter: 1200 frames in blocks of 512 arrive as 512, 512 and 176,
        // then 0 ends the loop. A read error ends it the same way and is told apart after the
        // loop.
        int64_t got = in->read(interleaved.data(), options.block);
        if (got <= 0)
            break;
        uint32_t frames = static_cast<uint32_t>(got);
        buffers.deinterleave(interleaved.data(), frames);
        if (!processBlock(*plugin, buffers, frames, error))
            return fail(error);
        buffers.interleave(interleaved.data(), frames);
        if (!out->write(interleaved.data(), frames))
            return fail("cannot write " + outPath + ": " + out->lastError());
        done += frames;
        progress.update(done);
    }
    progress.finish();
    // A loop that stopped before the length the library gave when opening was ended by a failed
    // read, not by the end of the file.
    if (format.frames > 0 && done < static_cast<uint64_t>(format.frames))
        return fail("cannot read " + inPath + " to its end: " + in->lastError());
    plugin->deactivate();
    // Must come before the commit: closing finishes the header and can itself fail, and the rename
    // must move a complete file.
    if (!out->close(error))
        return fail("cannot write " + outPath + ": " + error);

    // The state file and the audio appear together or not at all: the state waits beside its
    // name until the audio has taken its own.
    std::unique_ptr<PendingFile> pendingState;
    // The state is taken after the last block, so it includes whatever processing changed. Failing
    // here still leaves both targets untouched.
    if (!options.saveState.empty() && !(pendingState = prepareStateFile(*plugin, options.saveState, error)))
        return fail(error);
    if (!pendingOut.commit(error))
        return fail(error);
    if (pendingState && !pendingState->commit(error))
        return fail(error);

    std::printf("rendered %s to %s: %llu frames, %d channel%s at %d Hz (%s), blocks of %u\n", inPath.c_str(),
                outPath.c_str(), static_cast<unsigned long long>(done), format.channels,
                format.channels == 1 ? "" : "s", format.sampleRate, describeFormat(format.format).c_str(),
                options.block);
    if (!options.saveState.empty())
        std::printf("saved the plug-in's state to %s\n", options.saveState.c_str());
    return kExitOk;
}

} // namespace vel::host
