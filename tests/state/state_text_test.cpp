/*
 * Checks the text form of a saved state, reading, writing, number parsing, escaping and splitting,
 * against literal texts and without loading a plug-in. Most reading tests go through readWith,
 * which applies a text to a new two-parameter store and returns everything the read left behind.
 * Tables hold the many small cases, and round trips tie the writer to the reader. One test
 * switches the locale of the whole process and must put it back before any check can end it early.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <optional>

#include "vel/core/params.h"
#include "vel/state/state_text.h"
#include "tests/support/case_name.h"

namespace {

using vel::ParamDef;
using vel::ParamKind;
using vel::Params;
using vel::StateExtra;
using vel::TextItem;

// Gain runs from -60 to 24 with default 0, width from 0 to 200 with default 100. The expected
// values below rest on these limits and defaults.
const ParamDef kDefs[] = {
    {0, "gain", "Gain", ParamKind::Decibels, -60.0, 24.0, 0.0},
    {1, "width", "Width", ParamKind::Percent, 0.0, 200.0, 100.0},
};

// What one read left behind: its result, both parameter values and the two lists.
struct Read {
    bool ok = false;
    double gain = 0.0;
    double width = 0.0;
    std::vector<StateExtra> extras;
    std::vector<TextItem> items;
};

// The store is new on each call, so a parameter that the text does not set shows its default.
// Without withItems the reader gets a null item list.
Read readWith(std::string_view text, bool withItems = true)
{
    Params params(kDefs);
    Read r;
    // Put in beforehand to tell the outcomes apart: a valid read replaces it, a failed one leaves
    // it.
    r.extras = {{"stale", 9.0}};
    r.ok = vel::readStateText(text, params, r.extras, withItems ? &r.items : nullptr);
    r.gain = params.value(0);
    r.width = params.value(1);
    return r;
}

// One line placed after a valid header, and all that it may change.
struct LineCase {
    const char* line;
    std::optional<double> gain; // none: gain keeps its default
    std::vector<StateExtra> extras;
    std::vector<TextItem> items;
};

class StateLine : public ::testing::TestWithParam<LineCase> {};

// Spaces named, since "gain= 1" and "gain=1" are different cases.
void PrintTo(const LineCase& c, std::ostream* os)
{
    // caseName then makes gain_is_space_1 of "gain= 1", where "gain=1" would give gain_is_1.
    // GoogleTest needs these names to be unique.
    for (const char* p = c.line; *p; ++p)
        *os << (*p == ' ' ? std::string(" space ") : std::string(1, *p));
}

TEST_P(StateLine, AppliesAsTabled)
{
    const LineCase& c = GetParam();
    Read r = readWith(std::string("vel-state 1\n") + c.line + "\n");
    // A line that cannot be used is passed over; it does not fail the read.
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.gain, c.gain.value_or(0.0));
    EXPECT_EQ(r.width, 100.0);
    ASSERT_EQ(r.extras.size(), c.extras.size());
    for (size_t i = 0; i < c.extras.size(); ++i) {
        EXPECT_EQ(r.extras[i].key, c.extras[i].key);
        EXPECT_EQ(r.extras[i].value, c.extras[i].value);
    }
    ASSERT_EQ(r.items.size(), c.items.size());
    for (size_t i = 0; i < c.items.size(); ++i) {
        EXPECT_EQ(r.items[i].name, c.items[i].name);
        EXPECT_EQ(r.items[i].value, c.items[i].value);
    }
}

// Keys match exactly, so "Gain" and "gain " are unknown and become extras, as does "text" without
// its dot. The first '=' splits the line: text.note=a=b has the value a=b. A known key with an
// unusable number changes nothing and adds no extra. Infinity is clamped to the range, giving 24
// or -60, while nan leaves the default.
INSTANTIATE_TEST_SUITE_P(
    Lines, StateLine,
    ::testing::Values(LineCase{"gain=0.5xyz", 0.5, {}, {}}, LineCase{"gain=abc", std::nullopt, {}, {}},
                      LineCase{"gain=+1", std::nullopt, {}, {}}, LineCase{"gain= 1", std::nullopt, {}, {}},
                      LineCase{"gain=1e999", std::nullopt, {}, {}}, LineCase{"gain=1e-999", std::nullopt, {}, {}},
                      LineCase{"gain=inf", 24.0, {}, {}}, LineCase{"gain=-Infinity", -60.0, {}, {}},
                      LineCase{"gain=nan", std::nullopt, {}, {}}, LineCase{"gain=-3.5", -3.5, {}, {}},
                      LineCase{"Gain=1", std::nullopt, {{"Gain", 1.0}}, {}},
                      LineCase{"=5", std::nullopt, {{"", 5.0}}, {}}, LineCase{"gain", std::nullopt, {}, {}},
                      LineCase{"gain=", std::nullopt, {}, {}}, LineCase{"gain =1", std::nullopt, {{"gain ", 1.0}}, {}},
                      LineCase{"text.=x", std::nullopt, {}, {{"", "x"}}},
                      LineCase{"text.note=a=b", std::nullopt, {}, {{"note", "a=b"}}},
                      LineCase{"text.x=", std::nullopt, {}, {{"x", ""}}},
                      LineCase{"text=1", std::nullopt, {{"text", 1.0}}, {}},
                      LineCase{"ui.zoom=2", std::nullopt, {{"ui.zoom", 2.0}}, {}}),
                         vel::testing::PrintedCaseName());

// The accepted number forms exactly: prefix rules, words, and range limits.
TEST(StateNumber, AcceptedForms)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The longest valid start counts: "1e+" gives 1 because the exponent has no digits, "0x10"
    // stops at the x and gives 0, and "infinit" is already inf after three letters. A number too
    // large for a double, or one that would round to zero, is refused: 4e-320 still fits as a
    // subnormal, but 2.4703282292062327e-324 is just under half the smallest one. Written zeros
    // such as 0e999 stay valid.
    const Case cases[] = {
        {"12", 12.0},
        {"12.", 12.0},
        {".5", 0.5},
        {"12.5", 12.5},
        {"-0", -0.0},
        {"-.25", -0.25},
        {"1e3", 1000.0},
        {"1E+3", 1000.0},
        {"25e-1", 2.5},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1.5.7", 1.5},
        {"7 dB", 7.0},
        {"0e999", 0.0},
        {"4e-320", 4e-320},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"inf", inf},
        {"INF", inf},
        {"Infinity", inf},
        {"infinit", inf},
        {"-inf", -inf},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"e5", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"--5", std::nullopt},
        {"0x10", 0.0},
        {"in", std::nullopt},
        {"1e309", std::nullopt},
        {"-1e309", std::nullopt},
        {"1e-400", std::nullopt},
        {"2.4703282292062327e-324", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<double> got = vel::parseStateNumber(c.text);
        ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(*got, *c.value) << c.text;
            // -0.0 equals 0.0 in a comparison, so the sign is checked separately.
            EXPECT_EQ(std::signbit(*got), std::signbit(*c.value)) << c.text;
        }
    }
    // Kept out of the table because a NaN equals nothing, itself included. Whatever follows the
    // three letters is ignored, even an unclosed bracket.
    for (const char* text : {"nan", "NaN", "-nan", "nan(0x_1)", "nan(abc", "nanx"}) {
        std::optional<double> got = vel::parseStateNumber(text);
        ASSERT_TRUE(got) << text;
        EXPECT_TRUE(std::isnan(*got)) << text;
    }
}

TEST(StateHeader, OnlyTheExactHeaderCounts)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // The text has to begin with "vel-state 1" at its very first byte and in that case, so a byte
    // order mark or a leading space fails. More words or a carriage return later on that line do
    // no harm.
    const Case cases[] = {
        {"vel-state 1", true},
        {"vel-state 1\n", true},
        {"vel-state 1 with words after it\ngain=3\n", true},
        {"vel-state 2\ngain=3\n", false},
        {"vel-state ", false},
        {"", false},
        {"\xEF\xBB\xBFvel-state 1\ngain=3\n", false},
        {" vel-state 1\ngain=3\n", false},
        {"Vel-state 1\ngain=3\n", false},
        {"vel-state 1\r\ngain=3\r\n", true},
    };
    for (const Case& c : cases) {
        Read r = readWith(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        if (!c.ok) {
            // Most of the refused texts carry gain=3, so a gain of 0 shows that no line was
            // applied.
            EXPECT_EQ(r.gain, 0.0) << c.text;
            ASSERT_EQ(r.extras.size(), 1u) << "a failed read keeps the extras as they were";
            EXPECT_EQ(r.extras[0].key, "stale");
        } else {
            // The expected gain follows from the text itself: 3 where it holds the line gain=3,
            // otherwise the default.
            EXPECT_EQ(r.gain, std::string_view(c.text).find("gain=3") != std::string_view::npos ? 3.0 : 0.0) << c.text;
        }
    }
    // A valid read replaces the extras but appends to the items.
    Params params(kDefs);
    std::vector<StateExtra> extras{{"stale", 1.0}};
    std::vector<TextItem> items{{"kept", "1"}};
    ASSERT_TRUE(vel::readStateText("vel-state 1\ntext.new=2\n", params, extras, &items));
    EXPECT_TRUE(extras.empty());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "kept");
    EXPECT_EQ(items[1].name, "new");
}

TEST(StateRead, CrLfReadsAsLf)
{
    // The blank line and the "x" without '=' must add nothing in either form. If the carriage
    // return stayed on, the note would read "a b" with a stray \r at its end.
    const char* lf = "vel-state 1\ngain=-6\nwidth=50\nui.zoom=2\ntext.note=a b\n\nx\n";
    const char* crlf = "vel-state 1\r\ngain=-6\r\nwidth=50\r\nui.zoom=2\r\ntext.note=a b\r\n\r\nx\r\n";
    Read a = readWith(lf);
    Read b = readWith(crlf);
    EXPECT_EQ(a.gain, -6.0);
    EXPECT_EQ(a.gain, b.gain);
    EXPECT_EQ(a.width, b.width);
    ASSERT_EQ(b.extras.size(), 1u);
    EXPECT_EQ(b.extras[0].key, "ui.zoom");
    ASSERT_EQ(b.items.size(), 1u);
    EXPECT_EQ(b.items[0].value, "a b");
}

// Lines apply in order and nothing merges them: the last gain wins, while extras and items keep
// both entries in the order of the text.
TEST(StateRead, KeyGivenTwiceAppliesTwice)
{
    Read r = readWith("vel-state 1\ngain=3\nx=1\ntext.t=a\ngain=-4\nx=2\ntext.t=b\n");
    EXPECT_EQ(r.gain, -4.0);
    ASSERT_EQ(r.extras.size(), 2u);
    EXPECT_EQ(r.extras[0].value, 1.0);
    EXPECT_EQ(r.extras[1].value, 2.0);
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[0].value, "a");
    EXPECT_EQ(r.items[1].value, "b");
}

TEST(StateRead, WithoutItemListTextLinesAreSkipped)
{
    Read r = readWith("vel-state 1\ntext.x=1\ngain=2\n", false);
    // With no list to take it, text.x=1 is dropped; it must not turn up as an extra named
    // "text.x".
    EXPECT_TRUE(r.extras.empty());
    EXPECT_EQ(r.gain, 2.0);
}

TEST(StateRead, LastLineWithoutLfCountsAndOutOfRangeIsClamped)
{
    // Gain's line ends with the text, and -1e300 is a valid number far below the range, so it
    // settles at -60.
    Read r = readWith("vel-state 1\nwidth=900\ngain=-1e300");
    EXPECT_EQ(r.width, 200.0);
    EXPECT_EQ(r.gain, -60.0);
}

// A -0 that follows another value must settle the same as one read into a fresh store, or
// a saved state does not read back as it was written.
TEST(StateRead, NegativeZeroSettlesAsZero)
{
    Params params(kDefs);
    std::vector<StateExtra> extras;
    ASSERT_TRUE(vel::readStateText("vel-state 1\ngain=-3\ngain=-0\n", params, extras, nullptr));
    EXPECT_FALSE(std::signbit(params.value(0)));
    // Only parameters lose the sign: an extra of -0 is written as "-0", as NumbersAsWritten shows.
    EXPECT_EQ(vel::writeStateText(params, {}, {}), "vel-state 1\ngain=0\nwidth=100\n");
}

TEST(StateWrite, NumbersAsWritten)
{
    // Numbers carry up to 17 significant digits, enough to identify any double. That is why 0.1
    // becomes 0.10000000000000001 while 0.5 stays short.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {1.0, "1"},
        {0.5, "0.5"},
        {0.1, "0.10000000000000001"},
        {-6.0, "-6"},
        {48000.0, "48000"},
        {0.00001, "1.0000000000000001e-05"},
        {1e20, "1e+20"},
        {-0.0, "-0"},
    };
    // A store without parameters, so the extra is the only line after the header.
    Params params({});
    for (auto [value, written] : cases) {
        std::string text = vel::writeStateText(params, {{"k", value}}, {});
        EXPECT_EQ(text, std::string("vel-state 1\nk=") + written + "\n");
        // And every written number reads back to the same double.
        std::vector<StateExtra> extras;
        ASSERT_TRUE(vel::readStateText(text, params, extras, nullptr));
        ASSERT_EQ(extras.size(), 1u);
        EXPECT_EQ(extras[0].value, value);
        EXPECT_EQ(std::signbit(extras[0].value), std::signbit(value));
    }
}

TEST(StateWrite, WholeText)
{
    // The order is fixed: header, parameters as in their table, extras, then text items with
    // "text." put before their names. With nothing to write, the header still stands.
    EXPECT_EQ(vel::writeStateText(Params({}), {}, {}), "vel-state 1\n");
    Params params(kDefs);
    params.set(0, -6.0);
    params.set(1, 1.0);
    EXPECT_EQ(vel::writeStateText(params, {{"ui.zoom", 1.0}}, {{"vel.preset", "Warm"}}),
              "vel-state 1\ngain=-6\nwidth=1\nui.zoom=1\ntext.vel.preset=Warm\n");
}

// A host may switch the C locale to one with a decimal comma; the bytes must not change.
TEST(StateWrite, LocaleDoesNotMatter)
{
    Params params(kDefs);
    params.set(0, -6.5);
    params.set(1, 12.25);
    const std::string expected = "vel-state 1\ngain=-6.5\nwidth=12.25\nui.zoom=1.5\n";

    // A null name only asks for the current locale. The answer is copied at once because the next
    // setlocale may overwrite it.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup.sh installs de_DE.UTF-8";
    // The C++ global locale is switched as well, since new streams take their number format from
    // it.
    std::locale::global(std::locale("de_DE.UTF-8"));
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5") << "the locale with a decimal comma is in force";

    // Everything under test runs now, but its results are checked only after the locale is
    // restored: a failed ASSERT here would return and leave the comma in force for later tests.
    std::string written = vel::writeStateText(params, {{"ui.zoom", 1.5}}, {});
    Params back(kDefs);
    std::vector<StateExtra> extras;
    bool ok = vel::readStateText(written, back, extras, nullptr);
    std::optional<double> comma = vel::parseStateNumber("1,5");

    // This also sets the C locale to "C", so the saved name has to be put back after it.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, saved.c_str());

    EXPECT_EQ(written, expected);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.value(0), -6.5);
    EXPECT_EQ(back.value(1), 12.25);
    ASSERT_EQ(extras.size(), 1u);
    EXPECT_EQ(extras[0].value, 1.5);
    ASSERT_TRUE(comma);
    EXPECT_EQ(*comma, 1.0) << "a comma ends the number in every locale";
}

TEST(StateEscape, RoundTrips)
{
    // Escaping doubles a backslash, writes a newline as backslash and n, and drops carriage
    // returns. In reverse, an unknown escape loses its backslash, so \q gives q, and a lone
    // backslash at the end stays.
    EXPECT_EQ(vel::escapeStateValue("x\\y\nz"), "x\\\\y\\nz");
    EXPECT_EQ(vel::unescapeStateValue("x\\\\y\\nz"), "x\\y\nz");
    EXPECT_EQ(vel::escapeStateValue("a\r\nb\r"), "a\\nb");
    EXPECT_EQ(vel::unescapeStateValue(vel::escapeStateValue("a\r\nb")), "a\nb");
    EXPECT_EQ(vel::unescapeStateValue("end\\"), "end\\");
    EXPECT_EQ(vel::unescapeStateValue("\\q\\=\\"), "q=\\");
    // No value here has a carriage return, since escaping drops those and they could not come
    // back. The last one is given its length so that its zero byte is kept.
    const std::string hard[] = {
        "", "\\", "\\\\n", "\n\n", "n\\", "vel-state 1\ngain=1\ntext.a=b\\c\n", std::string("\0\x01\xFF", 3)};
    for (const std::string& value : hard) {
        std::string escaped = vel::escapeStateValue(value);
        EXPECT_EQ(escaped.find('\n'), std::string::npos);
        EXPECT_EQ(vel::unescapeStateValue(escaped), value);
    }
}

TEST(StateSplit, SplitAndJoin)
{
    const std::string text = "vel-state 1\ngain=1\ntext.a=x=y\ntext.=e\n\ntext.\ntext.b\nwidth=2\ntext.c=\r\n";
    // Only a line with both "text." and a later '=' is an item, even when its name is empty.
    // "text.", "text.b" and the blank line stay in the rest, in order.
    vel::SplitState split = vel::splitTextItems(text);
    EXPECT_EQ(split.rest, "vel-state 1\ngain=1\n\ntext.\ntext.b\nwidth=2\n");
    ASSERT_EQ(split.items.size(), 3u);
    EXPECT_EQ(split.items[0].name, "a");
    EXPECT_EQ(split.items[0].value, "x=y");
    EXPECT_EQ(split.items[1].name, "");
    EXPECT_EQ(split.items[1].value, "e");
    EXPECT_EQ(split.items[2].value, "\r") << "splitting removes no carriage return";
    // Joining puts all items after the rest, so width=2 now stands before text.a and the original
    // order is not restored.
    EXPECT_EQ(vel::joinTextItems(split.rest, split.items),
              "vel-state 1\ngain=1\n\ntext.\ntext.b\nwidth=2\ntext.a=x=y\ntext.=e\ntext.c=\r\n");
    // A last line without a newline gains one, but an empty text stays empty.
    EXPECT_EQ(vel::splitTextItems("a\nb").rest, "a\nb\n");
    EXPECT_EQ(vel::splitTextItems("").rest, "");
}

} // namespace
