#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace vel::host {

// The shape of a sound file: libsndfile's format word (major type and sample encoding),
// channels, rate and length.
struct SoundFormat {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
};

// A sound file read or written in interleaved float frames through libsndfile. Integer
// encodings are scaled to -1..1 on reading; on writing, values beyond full scale clip instead
// of wrapping round.
class SoundFile {
public:
    // None with a one-line reason: a missing file, a folder, a file that is not audio.
    static std::unique_ptr<SoundFile> openRead(const std::string& path, std::string& error);
    // A new file of the given format (its length is ignored); the reason names no path, since
    // callers write under a temporary name.
    static std::unique_ptr<SoundFile> openWrite(const std::string& path, const SoundFormat& format, std::string& error);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    const SoundFormat& format() const { return format_; }
    // The frames a WAV file's header announces for its data; 0 when it is no WAV file or names
    // no usable size. The library reads only what is there, so more here than format().frames
    // means the file was cut short.
    int64_t announcedFrames() const { return announcedFrames_; }
    // Frames actually read; fewer only at the end of the file or on an error.
    int64_t read(float* interleaved, int64_t frames);
    // False when not every frame was written.
    bool write(const float* interleaved, int64_t frames);
    // Finishes the file (header, flush); false with a reason on failure.
    bool close(std::string& error);
    std::string lastError() const;

private:
    SoundFile(void* handle, const SoundFormat& format) : handle_(handle), format_(format) {}
    void* handle_;
    SoundFormat format_;
    int64_t announcedFrames_ = 0;
};

// A short description such as "WAV 24-bit PCM".
std::string describeFormat(int format);

} // namespace vel::host
