/*
 * Wraps libsndfile handles for reading and writing float frames, and turns the library's failures
 * into one-line reasons. Opening yields an object that owns its handle; closing explicitly reports
 * errors, while the destructor closes whatever is still open and reports nothing. For WAV input
 * the header is also parsed separately, because the library's frame count alone does not show that
 * a file was cut off.
 */
#include "tools/host/sound_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sndfile.h>
#include <system_error>

namespace vel::host {
namespace {

SNDFILE* file(void* handle) { return static_cast<SNDFILE*>(handle); }

// The top byte is widened to unsigned before the shift, because a byte of 128 or more shifted by
// 24 would overflow a signed int. Bytes 10 27 00 00 in hex give 10000.
uint32_t littleEndian32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// The frames the data chunk of a RIFF WAV file says it holds, from its own header: the size
// field of "data" over the block size of "fmt ". 0 when there is no such chunk or the size is
// the placeholder of a file still being written.
int64_t announcedWavFrames(const std::string& path)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return 0;
    int64_t frames = 0;
    unsigned char riff[12];
    uint32_t blockAlign = 0;
    if (std::fread(riff, 1, 12, in) == 12 && std::memcmp(riff, "RIFF", 4) == 0 &&
        std::memcmp(riff + 8, "WAVE", 4) == 0) {
        unsigned char chunk[8];
        // Walks the chunks in file order. The block size has to be known when "data" is reached,
        // so a "data" chunk that comes before "fmt " yields 0.
        while (std::fread(chunk, 1, 8, in) == 8) {
            uint32_t size = littleEndian32(chunk + 4);
            if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
                unsigned char format[16];
                if (std::fread(format, 1, 16, in) != 16)
                    break;
                blockAlign = format[12] | format[13] << 8;
                // Leaves only the unread rest for the seek below: a chunk of 18 bytes has 2 left.
                // Taking off 16 does not change whether the size is odd, so the padding still
                // comes out right.
                size -= 16;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                // The division drops a partial last frame. 48000 bytes at 6 bytes per frame make
                // 8000 frames. The test for zero also prevents a division by zero.
                if (blockAlign > 0 && size != 0xFFFFFFFFu)
                    frames = size / blockAlign;
                break;
            }
            // Chunks are padded to an even size.
            if (std::fseek(in, static_cast<long>(size) + (size & 1), SEEK_CUR) != 0)
                break;
        }
    }
    std::fclose(in);
    return frames;
}

} // namespace

std::unique_ptr<SoundFile> SoundFile::openRead(const std::string& path, std::string& error)
{
    std::error_code problem;
    auto status = std::filesystem::status(path, problem);
    if (problem || !std::filesystem::exists(status)) {
        error = "cannot read " + path + ": no such file";
        return nullptr;
    }
    if (std::filesystem::is_directory(status)) {
        error = "cannot read " + path + ": it is a folder";
        return nullptr;
    }
    // Zeroed because libsndfile expects the format field to be 0 when it is to detect the format
    // of a file being read.
    SF_INFO info{};
    SNDFILE* handle = sf_open(path.c_str(), SFM_READ, &info);
    if (!handle) {
        // With no handle to ask, a null argument fetches the reason for the failed open. Its
        // closing full stop is dropped to match the other messages.
        std::string reason = sf_strerror(nullptr);
        if (!reason.empty() && reason.back() == '.')
            reason.pop_back();
        error = "cannot read " + path + " as audio: " + reason;
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        // No SoundFile owns the handle yet, so it has to be closed here.
        sf_close(handle);
        error = "cannot read " + path + " as audio: no channels or no sample rate";
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not call.
    auto sound = std::unique_ptr<SoundFile>(
        new SoundFile(handle, {info.format, info.channels, info.samplerate, static_cast<int64_t>(info.frames)}));
    // Other formats keep an announced length of 0, so a caller comparing it with the real length
    // never takes them for cut short.
    int major = info.format & SF_FORMAT_TYPEMASK;
    if (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX)
        sound->announcedFrames_ = announcedWavFrames(path);
    return sound;
}

std::unique_ptr<SoundFile> SoundFile::openWrite(const std::string& path, const SoundFormat& format, std::string& error)
{
    SF_INFO info{};
    info.format = format.format;
    info.channels = format.channels;
    info.samplerate = format.sampleRate;
    // Checked before opening, so an impossible combination of format, channels and rate creates no
    // file.
    if (!sf_format_check(&info)) {
        error = "no " + describeFormat(format.format) + " file can hold " + std::to_string(format.channels) +
                " channels at " + std::to_string(format.sampleRate) + " Hz";
        return nullptr;
    }
    SNDFILE* handle = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!handle) {
        error = sf_strerror(nullptr);
        if (!error.empty() && error.back() == '.')
            error.pop_back();
        return nullptr;
    }
    // Has to be set before the first write, since it governs how later float samples are converted
    // to integers.
    sf_command(handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    SoundFormat written = format;
    written.frames = 0;
    return std::unique_ptr<SoundFile>(new SoundFile(handle, written));
}

SoundFile::~SoundFile()
{
    if (handle_)
        sf_close(file(handle_));
}

int64_t SoundFile::read(float* interleaved, int64_t frames)
{
    return sf_readf_float(file(handle_), interleaved, frames);
}

bool SoundFile::write(const float* interleaved, int64_t frames)
{
    return sf_writef_float(file(handle_), interleaved, frames) == frames;
}

bool SoundFile::close(std::string& error)
{
    // The handle is gone after this call even when it reports an error, so it is cleared at once
    // and the destructor does not close it again. Reading or writing must not follow.
    int result = sf_close(file(handle_));
    handle_ = nullptr;
    if (result != 0) {
        // The text is looked up by error number because there is no handle left to ask.
        error = sf_error_number(result);
        return false;
    }
    return true;
}

std::string SoundFile::lastError() const { return sf_strerror(file(handle_)); }

std::string describeFormat(int format)
{
    SF_FORMAT_INFO major{};
    major.format = format & SF_FORMAT_TYPEMASK;
    SF_FORMAT_INFO subtype{};
    subtype.format = format & SF_FORMAT_SUBMASK;
    std::string out;
    // These queries concern the library and not an open file, hence the null handle. An unknown
    // major type is shown as its number, while an unknown subtype is left out.
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &major, sizeof major) == 0 && major.name)
        out = major.name;
    else
        out = "format " + std::to_string(major.format);
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &subtype, sizeof subtype) == 0 && subtype.name)
        out += std::string(", ") + subtype.name;
    return out;
}

} // namespace vel::host
