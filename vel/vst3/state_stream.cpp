#include "vel/vst3/state_stream.h"

#include <algorithm>

namespace vel::vst3 {
namespace {

constexpr std::string_view kMagic = "vel-vst3-state ";

bool writeAll(IBStream* stream, const char* data, size_t size)
{
    while (size > 0) {
        const int32 chunk = static_cast<int32>(std::min<size_t>(size, 1u << 20));
        int32 written = 0;
        if (stream->write(const_cast<char*>(data), chunk, &written) != kResultOk || written <= 0 || written > chunk)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Fills exactly size bytes; false when the stream ends or fails first.
bool readAll(IBStream* stream, char* data, size_t size)
{
    while (size > 0) {
        const int32 chunk = static_cast<int32>(std::min<size_t>(size, 1u << 20));
        int32 got = 0;
        if (stream->read(data, chunk, &got) != kResultOk || got <= 0 || got > chunk)
            return false;
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace

std::string stateStreamHeader(uint64 payloadBytes) { return std::string(kMagic) + std::to_string(payloadBytes) + "\n"; }

bool writeStateStream(IBStream* stream, std::string_view payload)
{
    if (!stream)
        return false;
    const std::string header = stateStreamHeader(payload.size());
    return writeAll(stream, header.data(), header.size()) && writeAll(stream, payload.data(), payload.size());
}

std::optional<std::string> readStateStream(IBStream* stream)
{
    if (!stream)
        return std::nullopt;
    // The header a byte at a time, so nothing past it is consumed.
    std::string header;
    for (;;) {
        char c = 0;
        if (!readAll(stream, &c, 1))
            return std::nullopt;
        if (c == '\n')
            break;
        header.push_back(c);
        if (header.size() > kMagic.size() + 20)
            return std::nullopt;
        if (header.size() <= kMagic.size() && header.back() != kMagic[header.size() - 1])
            return std::nullopt;
    }
    if (header.size() <= kMagic.size())
        return std::nullopt;
    uint64 length = 0;
    for (char c : std::string_view(header).substr(kMagic.size())) {
        if (c < '0' || c > '9')
            return std::nullopt;
        length = length * 10 + static_cast<uint64>(c - '0');
        if (length > kMaxStateBytes)
            return std::nullopt;
    }
    if (length == 0)
        return std::nullopt;
    std::string payload(static_cast<size_t>(length), '\0');
    if (!readAll(stream, payload.data(), payload.size()))
        return std::nullopt;
    return payload;
}

} // namespace vel::vst3
