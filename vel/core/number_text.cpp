#include "vel/core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vel {

std::string formatFixed(double x, int decimals)
{
    char buffer[400]; // room for the widest fixed form of any double
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return {};
    // A number that shows as zero shows without a sign: -0, and a small negative one that
    // rounds to zero, read "0", as a musician expects, never "-0".
    char* first = buffer;
    if (*first == '-' && std::all_of(first + 1, result.ptr, [](char c) { return c == '0' || c == '.'; }))
        ++first;
    return std::string(first, result.ptr);
}

std::string formatPrecise(double x)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 17);
    if (result.ec != std::errc())
        return {};
    return std::string(buffer, result.ptr);
}

std::optional<LeadingNumber> readLeadingNumber(std::string_view text)
{
    size_t start = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        start = 1;
    }
    std::string_view body = text.substr(start);
    // from_chars takes no sign of its own and reads the same forms as strtod otherwise.
    if (body.empty() || body[0] == '-' || body[0] == '+')
        return std::nullopt;
    double value = 0.0;
    auto result = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (result.ptr == body.data())
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range) {
        // Too large overflows to infinity, too small underflows to zero, as strtod does.
        std::string_view digits(body.data(), static_cast<size_t>(result.ptr - body.data()));
        size_t e = digits.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    LeadingNumber number;
    number.value = negative ? -value : value;
    number.consumed = start + static_cast<size_t>(result.ptr - body.data());
    return number;
}

} // namespace vel
