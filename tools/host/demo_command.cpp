/*
 * Generates the demo signal in chunks, interleaves its two sides and writes them to a temporary
 * file, which is committed to the requested path only after every frame is written and the file is
 * closed. Failures print one line and return kExitFailed before the commit.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/host/commands.h"
#include "tools/host/demo_signal.h"
#include "tools/host/pending_file.h"
#include "tools/host/session.h"
#include "tools/host/sound_file.h"

#include <sndfile.h>

namespace vel::host {

// Writes the demo signal as a 24-bit stereo WAV file, a sample of our own to render.
int runDemo(const Options& options)
{
    const std::string& outPath = options.arguments[0];
    std::string error;
    PendingFile pending(outPath);
    SoundFormat format{SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, static_cast<int>(std::lround(options.rate)), 0};
    std::unique_ptr<SoundFile> out = SoundFile::openWrite(pending.temporary(), format, error);
    if (!out) {
        std::fprintf(stderr, "vel-host: cannot create %s: %s\n", outPath.c_str(), error.c_str());
        return kExitFailed;
    }
    // Uses the rounded rate stored in the format, as the generator and the printed length do, so
    // all agree: 0.5 s at 44100 Hz is 22050 frames.
    const uint64_t total = static_cast<uint64_t>(std::llround(options.seconds * format.sampleRate));
    constexpr uint32_t kChunk = 4096;
    std::vector<float> left(kChunk), right(kChunk), frames(2 * kChunk);
    for (uint64_t done = 0; done < total;) {
        // The last chunk may be short: 10000 frames go out as 4096, 4096 and 1808.
        uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(kChunk, total - done));
        // Passing the absolute position lets each chunk carry on where the last one ended.
        demoSignal(format.sampleRate, done, count, left.data(), right.data());
        for (uint32_t i = 0; i < count; ++i) {
            frames[2 * i] = left[i];
            frames[2 * i + 1] = right[i];
        }
        if (!out->write(frames.data(), count)) {
            std::fprintf(stderr, "vel-host: cannot write %s: %s\n", outPath.c_str(), out->lastError().c_str());
            return kExitFailed;
        }
        done += count;
    }
    // The order matters: closing finishes the file, and a failed close skips the commit.
    if (!out->close(error) || !pending.commit(error)) {
        std::fprintf(stderr, "vel-host: cannot write %s: %s\n", outPath.c_str(), error.c_str());
        return kExitFailed;
    }
    std::printf("wrote the demo signal to %s: %.2f s, stereo, %d Hz, 24-bit WAV\n", outPath.c_str(),
                static_cast<double>(total) / format.sampleRate, format.sampleRate);
    return kExitOk;
}

} // namespace vel::host
