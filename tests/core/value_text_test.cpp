#include <gtest/gtest.h>

#include <clocale>
#include <optional>

#include "vel/core/value_text.h"
#include "tests/support/case_name.h"

using vel::ParamDef;
using vel::ParamKind;

namespace {

constexpr std::string_view kChoices[] = {"Off", "Full", "Bass"};

ParamDef def(ParamKind kind, double min, double max, bool minusInf = false)
{
    ParamDef d;
    d.kind = kind;
    d.min = min;
    d.max = max;
    d.minusInfAtMin = minusInf;
    if (kind == ParamKind::Selection)
        d.labels = kChoices;
    return d;
}

const ParamDef kDb = def(ParamKind::Decibels, -60, 24, true);
const ParamDef kDbPlain = def(ParamKind::Decibels, -60, 24, false);
const ParamDef kPercent = def(ParamKind::Percent, 0, 200);
const ParamDef kHz = def(ParamKind::Hertz, 0, 20000);
const ParamDef kMs = def(ParamKind::Milliseconds, 0, 5000);
const ParamDef kBalance = def(ParamKind::Balance, -100, 100);
const ParamDef kOnOff = def(ParamKind::OnOff, 0, 1);
const ParamDef kChoice = def(ParamKind::Selection, 0, 2);
const ParamDef kWideChoice = def(ParamKind::Selection, 0, 5); // more steps than labels
const ParamDef kPlain = def(ParamKind::Plain, -10, 10);

const char* defName(const ParamDef* def)
{
    const std::pair<const ParamDef*, const char*> names[] = {
        {&kDb, "Db"},          {&kDbPlain, "DbLinear"}, {&kPercent, "Percent"}, {&kHz, "Hz"},
        {&kMs, "Ms"},          {&kBalance, "Balance"},  {&kOnOff, "OnOff"},     {&kChoice, "Choice"},
        {&kWideChoice, "WideChoice"}, {&kPlain, "Plain"}};
    for (auto [d, name] : names)
        if (d == def)
            return name;
    return "Def";
}

struct TextCase {
    const ParamDef* def;
    double value;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << defName(c.def) << ' ' << c.value << " gives " << c.text; }

class FormatTest : public testing::TestWithParam<TextCase> {};

TEST_P(FormatTest, Text) { EXPECT_EQ(vel::formatValue(*GetParam().def, GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTest,
    testing::Values(TextCase{&kDb, 6, "+6.0 dB"}, TextCase{&kDb, -0.04, "0.0 dB"}, TextCase{&kDb, 0.04, "0.0 dB"},
                    TextCase{&kDb, -12.25, "-12.2 dB"}, TextCase{&kDb, -60, "-inf dB"}, TextCase{&kDb, -90, "-inf dB"},
                    TextCase{&kDbPlain, -60, "-60.0 dB"}, TextCase{&kDb, 99, "+24.0 dB"},
                    TextCase{&kPercent, 100, "100 %"}, TextCase{&kPercent, 49.6, "50 %"},
                    TextCase{&kHz, 1234.5, "1.23 kHz"}, TextCase{&kHz, 999.6, "1.00 kHz"},
                    TextCase{&kHz, 999.4, "999 Hz"}, TextCase{&kHz, 999.5, "1.00 kHz"}, TextCase{&kHz, 120, "120 Hz"},
                    TextCase{&kMs, 250, "250 ms"}, TextCase{&kMs, 2000, "2.00 s"}, TextCase{&kMs, 999.7, "1.00 s"},
                    TextCase{&kBalance, -37, "L37"}, TextCase{&kBalance, 0.4, "C"}, TextCase{&kBalance, -0.4, "C"},
                    TextCase{&kBalance, 20, "R20"}, TextCase{&kOnOff, 1, "On"}, TextCase{&kOnOff, 0, "Off"},
                    TextCase{&kChoice, 1, "Full"}, TextCase{&kChoice, 2, "Bass"}, TextCase{&kWideChoice, 4, "4"},
                    TextCase{&kPlain, 1.005, "1.00"}, TextCase{&kPlain, -3.14159, "-3.14"},
                    // Negative zero, and what rounds to it, prints as zero for every kind.
                    TextCase{&kDbPlain, -0.0, "0.0 dB"}, TextCase{&kPercent, -0.0, "0 %"},
                    TextCase{&kHz, -0.0, "0 Hz"}, TextCase{&kMs, -0.0, "0 ms"}, TextCase{&kBalance, -0.0, "C"},
                    TextCase{&kOnOff, -0.0, "Off"}, TextCase{&kChoice, -0.0, "Off"},
                    TextCase{&kWideChoice, -0.0, "Off"}, TextCase{&kPlain, -0.0, "0.00"},
                    TextCase{&kPlain, -0.004, "0.00"}, TextCase{&kPlain, -0.005, "-0.01"}),
                         vel::testing::PrintedCaseName());

struct ParseCase {
    const ParamDef* def;
    const char* text;
    std::optional<double> value;
};

// The definition first: the same text parses differently in each; white space shown escaped.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << defName(c.def) << ' ' << ::testing::PrintToString(std::string(c.text)); }

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, Value)
{
    auto parsed = vel::parseValue(*GetParam().def, GetParam().text);
    ASSERT_EQ(parsed.has_value(), GetParam().value.has_value()) << GetParam().text;
    if (parsed) {
        EXPECT_DOUBLE_EQ(*parsed, *GetParam().value) << GetParam().text;
    }
}

const std::optional<double> kFails;

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTest,
    testing::Values(
        ParseCase{&kHz, "1.5 kHz", 1500}, ParseCase{&kHz, "1.5k", 1500}, ParseCase{&kHz, "440", 440},
        ParseCase{&kMs, "2s", 2000}, ParseCase{&kMs, "250ms", 250}, ParseCase{&kMs, "250 MS", 250},
        ParseCase{&kBalance, "R 20", 20}, ParseCase{&kBalance, "l37", -37}, ParseCase{&kBalance, "c", 0},
        ParseCase{&kBalance, "C", 0}, ParseCase{&kBalance, "L500", -100}, ParseCase{&kBalance, "-30", -30},
        ParseCase{&kBalance, "lx", kFails}, ParseCase{&kBalance, "r", kFails}, ParseCase{&kDb, " -INF dB ", -60},
        ParseCase{&kDb, "-infinity", -60}, ParseCase{&kDb, "-in", kFails}, ParseCase{&kDb, "12db", 12},
        ParseCase{&kDb, "+3", 3}, ParseCase{&kDb, "30", 24}, ParseCase{&kDb, "1e999", 24}, ParseCase{&kDb, "-.5", -0.5},
        ParseCase{&kDb, "nan", kFails}, ParseCase{&kChoice, "Full", 1}, ParseCase{&kChoice, " b A s s ", 2},
        ParseCase{&kChoice, "2", 2}, ParseCase{&kChoice, "5", 2}, ParseCase{&kChoice, "mono", kFails},
        ParseCase{&kOnOff, "ON", 1}, ParseCase{&kOnOff, "1", 1}, ParseCase{&kOnOff, "off", 0},
        ParseCase{&kOnOff, "0", 0}, ParseCase{&kOnOff, "yes", kFails}, ParseCase{&kOnOff, "0.7", kFails},
        ParseCase{&kPercent, "abc", kFails}, ParseCase{&kPlain, "", kFails}, ParseCase{&kPlain, "  \t", kFails},
        ParseCase{&kOnOff, " ", kFails}, ParseCase{&kChoice, "", kFails}, ParseCase{&kBalance, "", kFails},
        // Beyond the range of a double: too large is the nearest end, too small is 0.
        ParseCase{&kDb, "1e400", 24}, ParseCase{&kDb, "-1e400", -60}, ParseCase{&kDb, "1e-400", 0},
        ParseCase{&kDb, "-1e-400 dB", 0}, ParseCase{&kPercent, "1e400 %", 200}, ParseCase{&kPercent, "-1e400", 0},
        ParseCase{&kHz, "1e400k", 20000}, ParseCase{&kHz, "1e-400k", 0}, ParseCase{&kMs, "-1e400s", 0},
        ParseCase{&kBalance, "l1e400", -100}, ParseCase{&kBalance, "r1e-400", 0}, ParseCase{&kBalance, "-1e400", -100},
        ParseCase{&kPlain, "1e400", 10}, ParseCase{&kPlain, "-1e400", -10}, ParseCase{&kPlain, "1e-400", 0},
        ParseCase{&kChoice, "1e400", 2}, ParseCase{&kChoice, "-1e400", 0}, ParseCase{&kOnOff, "1e400", kFails}),
                         vel::testing::PrintedCaseName());

TEST(ValueText, IgnoresTheProcessLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(vel::formatValue(kHz, 1234.5), "1.23 kHz");
    EXPECT_DOUBLE_EQ(*vel::parseValue(kHz, "1.5 kHz"), 1500);
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
