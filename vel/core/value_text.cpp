/*
 * Turns parameter values into display text and typed text back into values, with the ParamDef
 * supplying kind, labels and range. formatValue clamps its input before choosing a format, and
 * parseValue clamps the numbers it reads. Parsing works on a normalised copy, tries the words a
 * kind accepts first and reads a number last. Display text is rounded, so parsing it back may give
 * only a nearby value.
 */
#include "vel/core/value_text.h"

#include <cmath>
#include <cstdlib>

#include "vel/core/number_text.h"

namespace vel {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Whitespace removed and ASCII lower-cased, so "-INF dB " and "-infdb" compare alike.
std::string normalise(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (isBlank(c))
            continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

std::string withUnit(double x, int decimals, std::string_view unit)
{
    std::string text = formatFixed(x, decimals);
    text += ' ';
    text += unit;
    return text;
}

} // namespace

std::string formatValue(const ParamDef& def, double x)
{
    x = clamp(def, x);
    switch (def.kind) {
    case ParamKind::Decibels: {
        if (def.minusInfAtMin && x <= def.min)
            return "-inf dB";
        // Values that would round to zero share one text, so 0.03 does not show as "+0.0 dB" nor
        // -0.03 as "-0.0 dB".
        if (std::abs(x) < 0.05)
            return "0.0 dB";
        std::string text = withUnit(x, 1, "dB");
        if (x > 0.0)
            text.insert(text.begin(), '+');
        return text;
    }
    case ParamKind::Percent:
        return withUnit(x, 0, "%");
    case ParamKind::Hertz:
        // Tests the rounded value: 999.6 would print as "1000 Hz", so it goes on to the kHz form
        // and shows "1.00 kHz".
        if (std::round(x) < 1000.0)
            return withUnit(x, 0, "Hz");
        return withUnit(x / 1000.0, 2, "kHz");
    case ParamKind::Milliseconds:
        if (std::round(x) < 1000.0)
            return withUnit(x, 0, "ms");
        return withUnit(x / 1000.0, 2, "s");
    case ParamKind::Balance:
        if (std::abs(x) < 0.5)
            return "C";
        return std::string(x < 0.0 ? "L" : "R").append(formatFixed(std::abs(x), 0));
    case ParamKind::OnOff:
        return x > 0.5 ? "On" : "Off";
    case ParamKind::Selection:
        // The cast drops the fraction, so 2.9 picks label 2. An index past the labels is shown as
        // a number.
        if (x >= 0.0 && x < static_cast<double>(def.labels.size()))
            return std::string(def.labels[static_cast<size_t>(x)]);
        return formatFixed(x, 0);
    case ParamKind::Plain:
        break;
    }
    return formatFixed(x, 2);
}

std::optional<double> parseValue(const ParamDef& def, std::string_view typed)
{
    std::string text = normalise(typed);
    if (text.empty())
        return std::nullopt;

    if (def.kind == ParamKind::OnOff) {
        if (text == "on" || text == "1")
            return 1.0;
        if (text == "off" || text == "0")
            return 0.0;
        return std::nullopt;
    }
    if (def.kind == ParamKind::Selection) {
        // Labels are normalised like the typed text and the first match wins. Without a match the
        // text is read as a number below.
        for (size_t i = 0; i < def.labels.size(); ++i)
            if (normalise(def.labels[i]) == text)
                return static_cast<double>(i);
    }
    if (def.kind == ParamKind::Decibels && text.size() > 3 && text.compare(0, 4, "-inf") == 0)
        return def.min;
    if (def.kind == ParamKind::Balance) {
        if (text == "c")
            return 0.0;
        if (text[0] == 'l' || text[0] == 'r') {
            auto number = readLeadingNumber(std::string_view(text).substr(1));
            if (!number || std::isnan(number->value))
                return std::nullopt;
            // The letter supplies the sign: "L37" gives -37 and "R37" gives 37, before clamping.
            return clamp(def, text[0] == 'l' ? -number->value : number->value);
        }
    }

    auto number = readLeadingNumber(text);
    // A typed "nan" is no value: it would break the store's range invariant.
    if (!number || std::isnan(number->value))
        return std::nullopt;
    double x = number->value;
    std::string_view rest = std::string_view(text).substr(number->consumed);
    if (def.kind == ParamKind::Hertz && !rest.empty() && rest[0] == 'k')
        x *= 1000.0;
    // "1.5 s" becomes 1500, while "20 ms" stays 20 because its rest starts with 'm'.
    if (def.kind == ParamKind::Milliseconds && !rest.empty() && rest[0] == 's')
        x *= 1000.0;
    return clamp(def, x);
}

} // namespace vel
