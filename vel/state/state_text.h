#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

class Params;

// [main-thread] everything below.
// A numeric entry of a state text that names no parameter.
struct StateExtra {
    std::string key;
    double value = 0.0;
};

// A named text value of a state text: the line "text.<name>=<value>".
struct TextItem {
    std::string name;
    std::string value;
};

inline constexpr std::string_view kStateHeader = "vel-state 1";

// The complete text: header, every parameter in table order, the extras, the text items.
// Item values are copied as they are; a value that may hold a line break is escaped first.
std::string writeStateText(const Params& params, const std::vector<StateExtra>& extras,
                           const std::vector<TextItem>& items);

// False, with nothing changed, when the header is wrong. Otherwise sets the parameters the
// text names, replaces `extras` with the other numeric lines and appends the text items to
// `items` (skipped when it is null). Malformed lines are passed over.
bool readStateText(std::string_view text, Params& params, std::vector<StateExtra>& extras,
                   std::vector<TextItem>* items);

// The number at the very start of a value, in the one form state texts use whatever the
// locale: [-] digits with at most one full stop [e|E [sign] digits], or inf, infinity, nan,
// nan(chars). None when there is no such prefix, on overflow, and when a number that is not
// zero would become zero. Not-a-number is read here; the state reader refuses it.
std::optional<double> parseStateNumber(std::string_view text);

// Backslash and LF as two-byte escapes, CR dropped: the result fits on one line.
std::string escapeStateValue(std::string_view value);
std::string unescapeStateValue(std::string_view value);

// A state text as the lines that are not text items (each with its LF) and the items.
struct SplitState {
    std::string rest;
    std::vector<TextItem> items;
};
SplitState splitTextItems(std::string_view text);
std::string joinTextItems(std::string_view rest, const std::vector<TextItem>& items);

} // namespace vel
