#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vel::ui {

// [main-thread] everything below.
// How a widget wants its text typed.
struct EditOptions {
    uint64_t maxLength = 16;  // bytes
    bool decimalComma = true; // a typed "," is stored as "."
    bool multiline = false;   // a typed line feed is accepted
};

// The host's one line of typing. It starts with the widget's text shown selected, so the first
// typed byte or Backspace replaces the whole text.
struct TextEntry {
    std::string text;
    uint64_t maxLength = 16;
    bool decimalComma = true;
    bool multiline = false;
    bool replaceOnType = false;

    void start(const EditOptions& options, std::string initial);
    // Takes printable ASCII (and line feeds when multiline); drops the rest and whatever
    // exceeds maxLength.
    void type(std::string_view bytes);
    void backspace();
};

} // namespace vel::ui
