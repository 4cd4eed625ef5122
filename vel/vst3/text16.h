// UTF-8 and the UTF-16 of VST3's strings, into fixed buffers (no allocation, so the audio
// thread could use them too; the wrapper only does on the main thread).
#pragma once

#include <cstddef>
#include <string>

namespace vel::vst3 {

// Copies UTF-8 text into a zero-terminated UTF-16 buffer of `capacity` units, cut at a whole
// character. Malformed bytes become U+FFFD.
void toUtf16(const char* utf8, char16_t* out, size_t capacity);

// Zero-terminated UTF-16 (at most `limit` units read) as UTF-8; unpaired surrogates become U+FFFD.
std::string toUtf8(const char16_t* utf16, size_t limit = 4096);

// Copies at most capacity - 1 bytes and terminates; never splits a UTF-8 sequence.
void copyText(const char* text, char* out, size_t capacity);

} // namespace vel::vst3
