#include "vel/state/state_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "vel/core/number_text.h"
#include "vel/core/params.h"

namespace vel {

namespace {

constexpr std::string_view kTextPrefix = "text.";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when text starts with word, letters compared in any case.
bool startsWithWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (lower(text[i]) != word[i])
            return false;
    return true;
}

// Length of the decimal form at the start of text (digits, one full stop, exponent), 0 when none.
size_t decimalPrefix(std::string_view text)
{
    size_t i = 0;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // The exponent counts only with at least one digit; "1e" and "1e+" are the number 1.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

void appendLine(std::string& out, std::string_view key, std::string_view value)
{
    out.append(key);
    out.push_back('=');
    out.append(value);
    out.push_back('\n');
}

} // namespace

std::optional<double> parseStateNumber(std::string_view text)
{
    bool negative = !text.empty() && text[0] == '-';
    std::string_view body = text.substr(negative ? 1 : 0);

    double magnitude = 0.0;
    if (size_t length = decimalPrefix(body); length > 0) {
        auto result = std::from_chars(body.data(), body.data() + length, magnitude, std::chars_format::general);
        // Out of range is both overflow and a non-zero number that would become zero.
        if (result.ec != std::errc() || result.ptr != body.data() + length)
            return std::nullopt;
    } else if (startsWithWord(body, "inf")) {
        magnitude = std::numeric_limits<double>::infinity();
    } else if (startsWithWord(body, "nan")) {
        magnitude = std::numeric_limits<double>::quiet_NaN();
    } else {
        return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

std::string writeStateText(const Params& params, const std::vector<StateExtra>& extras,
                           const std::vector<TextItem>& items)
{
    std::string out;
    out.append(kStateHeader);
    out.push_back('\n');
    auto defs = params.defs();
    for (uint32_t i = 0; i < defs.size(); ++i)
        appendLine(out, defs[i].key, formatPrecise(params.valueAt(ParamIndex(i))));
    for (const StateExtra& extra : extras)
        appendLine(out, extra.key, formatPrecise(extra.value));
    for (const TextItem& item : items) {
        out.append(kTextPrefix);
        appendLine(out, item.name, item.value);
    }
    return out;
}

bool readStateText(std::string_view text, Params& params, std::vector<StateExtra>& extras, std::vector<TextItem>* items)
{
    if (text.substr(0, kStateHeader.size()) != kStateHeader)
        return false;
    extras.clear();
    size_t pos = text.find('\n');
    if (pos == std::string_view::npos)
        return true; // a header alone is a valid, empty state
    ++pos;
    auto defs = params.defs();
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        size_t equals = line.find('=');
        if (line.empty() || equals == std::string_view::npos)
            continue;
        std::string_view key = line.substr(0, equals);
        std::string_view value = line.substr(equals + 1);
        if (key.substr(0, kTextPrefix.size()) == kTextPrefix) {
            if (items)
                items->push_back({std::string(key.substr(kTextPrefix.size())), std::string(value)});
            continue;
        }
        std::optional<double> number = parseStateNumber(value);
        // Not-a-number means nothing as a setting; refusing it here keeps it from every
        // parameter and extra alike. Infinities go on and are clamped where they land.
        if (!number || std::isnan(*number))
            continue;
        const ParamDef* def = nullptr;
        for (const ParamDef& candidate : defs)
            if (candidate.key == key) {
                def = &candidate;
                break;
            }
        if (def)
            params.set(def->id, *number);
        else
            extras.push_back({std::string(key), *number});
    }
    return true;
}

std::string escapeStateValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\')
            out.append("\\\\");
        else if (c == '\n')
            out.append("\\n");
        else if (c != '\r')
            out.push_back(c);
    }
    return out;
}

std::string unescapeStateValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            out.push_back(next == 'n' ? '\n' : next);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

SplitState splitTextItems(std::string_view text)
{
    SplitState split;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        size_t equals = line.find('=');
        if (line.size() > 4 && line.substr(0, kTextPrefix.size()) == kTextPrefix && equals != std::string_view::npos) {
            split.items.push_back({std::string(line.substr(kTextPrefix.size(), equals - kTextPrefix.size())),
                                   std::string(line.substr(equals + 1))});
        } else {
            split.rest.append(line);
            split.rest.push_back('\n');
        }
    }
    return split;
}

std::string joinTextItems(std::string_view rest, const std::vector<TextItem>& items)
{
    std::string out(rest);
    for (const TextItem& item : items) {
        out.append(kTextPrefix);
        appendLine(out, item.name, item.value);
    }
    return out;
}

} // namespace vel
