// The component state in a host's IBStream: one header line "vel-vst3-state <length>\n" and
// then the CLAP plug-in's own state bytes, unchanged. The length lets a cut-off stream be told
// from a whole one whatever the plug-in's format is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vel/vst3/base.h"

namespace vel::vst3 {

// More than any real state; a stream claiming more is refused before anything is read.
constexpr uint64 kMaxStateBytes = 64ull << 20;

bool writeStateStream(IBStream* stream, std::string_view payload);

// The header line for a payload of that many bytes.
std::string stateStreamHeader(uint64 payloadBytes);

// The payload, or none when the stream is missing, empty, not ours, cut off or too large.
std::optional<std::string> readStateStream(IBStream* stream);

} // namespace vel::vst3
