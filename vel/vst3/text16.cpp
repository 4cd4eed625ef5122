#include "vel/vst3/text16.h"

#include <cstdint>

namespace vel::vst3 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One code point from UTF-8 at text[i]; advances i.
char32_t decodeUtf8(const unsigned char* text, size_t& i)
{
    const unsigned char lead = text[i++];
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF5)
        return kReplacement;
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if ((text[i] & 0xC0) != 0x80)
            return kReplacement; // the terminator or a new lead byte stays for the next round
        cp = (cp << 6) | (text[i++] & 0x3F);
    }
    const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

} // namespace

void toUtf16(const char* utf8, char16_t* out, size_t capacity)
{
    if (!out || capacity == 0)
        return;
    size_t n = 0;
    const auto* text = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
    size_t i = 0;
    while (text[i]) {
        const char32_t cp = decodeUtf8(text, i);
        const size_t units = cp >= 0x10000 ? 2 : 1;
        if (n + units >= capacity)
            break;
        if (units == 2) {
            out[n++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(cp);
        }
    }
    out[n] = 0;
}

std::string toUtf8(const char16_t* utf16, size_t limit)
{
    std::string out;
    if (!utf16)
        return out;
    for (size_t i = 0; i < limit && utf16[i]; ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < limit && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

void copyText(const char* text, char* out, size_t capacity)
{
    if (!out || capacity == 0)
        return;
    size_t n = 0;
    if (text)
        while (text[n] && n + 1 < capacity)
            ++n;
    if (text && text[n]) // cut: step back over a partial sequence
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    for (size_t i = 0; i < n; ++i)
        out[i] = text[i];
    out[n] = 0;
}

} // namespace vel::vst3
