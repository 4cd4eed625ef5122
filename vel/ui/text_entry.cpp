/*
 * Edits the typed text byte by byte, with a flag set by start that makes the first accepted byte
 * or Backspace discard the initial text.
 */
#include "vel/ui/text_entry.h"

namespace vel::ui {

void TextEntry::start(const EditOptions& options, std::string initial)
{
    maxLength = options.maxLength;
    decimalComma = options.decimalComma;
    multiline = options.multiline;
    text = std::move(initial);
    replaceOnType = true;
}

void TextEntry::type(std::string_view bytes)
{
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool printable = byte >= 0x20 && byte <= 0x7E;
        // Skipped before replaceOnType is looked at, so a rejected byte leaves the initial text in
        // place.
        if (!printable && !(c == '\n' && multiline))
            continue;
        if (replaceOnType) {
            text.clear();
            replaceOnType = false;
        }
        if (text.size() < maxLength)
            text.push_back(c == ',' && decimalComma ? '.' : c);
    }
}

void TextEntry::backspace()
{
    if (replaceOnType) {
        text.clear();
        replaceOnType = false;
    } else if (!text.empty()) {
        text.pop_back();
    }
}

} // namespace vel::ui
