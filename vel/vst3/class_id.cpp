/*
 * Hashes the id into four words, from which both the bytes and the text are made, so the two agree
 * on every system. Changing the prefix, the constants or the word order would change the ids hosts
 * have stored.
 */
#include "vel/vst3/class_id.h"

#include <cstdio>

namespace vel::vst3 {

std::array<uint32, 4> classIdWords(std::string_view pluginId)
{
    using u128 = unsigned __int128;
    const u128 prime = (static_cast<u128>(1) << 88) + 0x13B;
    u128 hash = (static_cast<u128>(0x6C62272E07BB0142ull) << 64) | 0x62B821756295C58Dull;
    auto mix = [&](std::string_view bytes) {
        // Unsigned, because a negative char would be sign-extended and flip the upper bits of the
        // hash.
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= prime;
        }
    };
    mix("vel.vst3:");
    // Continues the same hash, as if both texts were one.
    mix(pluginId);
    return {static_cast<uint32>(hash >> 96), static_cast<uint32>(hash >> 64), static_cast<uint32>(hash >> 32),
            static_cast<uint32>(hash)};
}

Uid classId(std::string_view pluginId)
{
    const std::array<uint32, 4> w = classIdWords(pluginId);
    return Uid::make(w[0], w[1], w[2], w[3]);
}

namespace {

std::string wordsText(const std::array<uint32, 4>& w)
{
    // 32 digits and the terminator; %08X keeps leading zeros.
    char text[33];
    std::snprintf(text, sizeof text, "%08X%08X%08X%08X", static_cast<unsigned>(w[0]), static_cast<unsigned>(w[1]),
                  static_cast<unsigned>(w[2]), static_cast<unsigned>(w[3]));
    return text;
}

uint32 bigEndian(const unsigned char* b)
{
    return (static_cast<uint32>(b[0]) << 24) | (static_cast<uint32>(b[1]) << 16) | (static_cast<uint32>(b[2]) << 8) |
           b[3];
}

} // namespace

std::string classIdText(std::string_view pluginId) { return wordsText(classIdWords(pluginId)); }

std::string uidText(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    std::array<uint32, 4> w{bigEndian(b), bigEndian(b + 4), bigEndian(b + 8), bigEndian(b + 12)};
#ifdef _WIN32
    // Reverses Uid::make: 67 45 23 01 reads as 01234567, AB 89 EF CD as 89ABCDEF.
    const unsigned char first[4] = {b[3], b[2], b[1], b[0]};
    const unsigned char second[4] = {b[5], b[4], b[7], b[6]};
    w[0] = bigEndian(first);
    w[1] = bigEndian(second);
#endif
    return wordsText(w);
}

} // namespace vel::vst3
