#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vel {

// Number formatting and reading that never depend on the process locale:
// a host may have switched LC_NUMERIC to a decimal comma.

// As printf "%.*f" in the classic locale.
std::string formatFixed(double x, int decimals);
// As printf "%.17g" in the classic locale.
std::string formatPrecise(double x);

struct LeadingNumber {
    double value = 0.0;
    size_t consumed = 0; // bytes of the text that form the number
};

// Reads a number from the start of text as strtod does in the classic locale
// (optional sign, decimal or exponent form, inf, infinity, nan); nothing read gives none.
// Magnitudes beyond the double range give an infinity, tiny ones zero, as strtod.
std::optional<LeadingNumber> readLeadingNumber(std::string_view text);

} // namespace vel
