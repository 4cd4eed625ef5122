// The VST3 class id of a CLAP plug-in, derived from its id alone so that it never changes
// between builds or versions (hosts store it with their projects).
//
// Rule: the 128-bit FNV-1a hash of the UTF-8 bytes of "vel.vst3:" followed by the plug-in id
// (no terminator), split into four 32-bit words l1..l4, most significant first; the class id
// is Uid::make(l1, l2, l3, l4), and its text form (moduleinfo.json, the README) the 32
// upper-case hex digits of l1 l2 l3 l4.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "vel/vst3/base.h"

namespace vel::vst3 {

std::array<uint32, 4> classIdWords(std::string_view pluginId);
Uid classId(std::string_view pluginId);
std::string classIdText(std::string_view pluginId);

// The 32 hex digits of any 16-byte id as its four words, undoing the platform's byte order.
std::string uidText(const char* bytes);

} // namespace vel::vst3
