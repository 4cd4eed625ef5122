// Any bytes through the state reader, the number parser, escaping and splitting.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/test_params.h"
#include "vel/core/number_text.h"
#include "vel/core/params.h"
#include "vel/state/state_text.h"

namespace {

const std::span<const vel::ParamDef> kDefs = vel::testing::testParams();

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);

    // Reading: whatever it sets stays in range, and writing then reading again changes nothing.
    vel::Params params(kDefs);
    std::vector<vel::StateExtra> extras;
    std::vector<vel::TextItem> items;
    if (vel::readStateText(text, params, extras, &items)) {
        for (uint32_t i = 0; i < params.count(); ++i)
            check(params.valueAt(vel::ParamIndex(i)) >= kDefs[i].min && params.valueAt(vel::ParamIndex(i)) <= kDefs[i].max);
        for (const vel::StateExtra& extra : extras)
            check(!std::isnan(extra.value));
        std::string written = vel::writeStateText(params, extras, {});
        vel::Params again(kDefs);
        std::vector<vel::StateExtra> extrasAgain;
        check(vel::readStateText(written, again, extrasAgain, nullptr));
        for (uint32_t i = 0; i < params.count(); ++i)
            check(again.valueAt(vel::ParamIndex(i)) == params.valueAt(vel::ParamIndex(i)));
        check(extrasAgain.size() == extras.size());
        for (size_t i = 0; i < extras.size(); ++i)
            check(extrasAgain[i].key == extras[i].key && extrasAgain[i].value == extras[i].value);
    }

    // Numbers: a finite one survives formatting and parsing exactly.
    if (auto number = vel::parseStateNumber(text); number && std::isfinite(*number)) {
        auto back = vel::parseStateNumber(vel::formatPrecise(*number));
        check(back && *back == *number);
    }

    // Escaping gives one line that unescapes to the text without its carriage returns.
    std::string escaped = vel::escapeStateValue(text);
    check(escaped.find('\n') == std::string::npos && escaped.find('\r') == std::string::npos);
    std::string withoutCr;
    for (char c : text)
        if (c != '\r')
            withoutCr.push_back(c);
    check(vel::unescapeStateValue(escaped) == withoutCr);
    (void)vel::unescapeStateValue(text);

    // Splitting a joined text gives the same parts again.
    vel::SplitState split = vel::splitTextItems(text);
    vel::SplitState again = vel::splitTextItems(vel::joinTextItems(split.rest, split.items));
    check(again.rest == split.rest && again.items.size() == split.items.size());
    for (size_t i = 0; i < split.items.size(); ++i)
        check(again.items[i].name == split.items[i].name && again.items[i].value == split.items[i].value);
    return 0;
}
