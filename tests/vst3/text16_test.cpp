// The UTF-8 and UTF-16 conversions behind every text the wrapper hands a host (names, value
// texts, class information): cut to the host's field at a whole character, terminated inside
// it, never touching the unit after it; text outside the basic plane takes a surrogate pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vel/vst3/text16.h"

namespace {

using vel::vst3::copyText;
using vel::vst3::toUtf16;
using vel::vst3::toUtf8;

constexpr char16_t kUntouched = 0xBEEF;

struct Cut {
    const char* utf8;
    size_t capacity;
    std::u16string want;
};

class Utf16Field : public ::testing::TestWithParam<Cut> {};

TEST_P(Utf16Field, IsCutAtAWholeCharacterAndTerminatedInside)
{
    const Cut& c = GetParam();
    std::vector<char16_t> field(c.capacity + 1, u'#');
    field[c.capacity] = kUntouched;
    toUtf16(c.utf8, field.data(), c.capacity);
    EXPECT_EQ(std::u16string(field.data()), c.want);
    EXPECT_LT(c.want.size(), c.capacity);
    EXPECT_EQ(field[c.capacity], kUntouched);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf16Field,
                         ::testing::Values(Cut{"abc", 8, u"abc"}, Cut{"abcdef", 4, u"abc"}, Cut{"abc", 1, u""},
                                           Cut{"a\xC3\xA9", 2, u"a"}, Cut{"a\xC3\xA9", 3, u"a\u00E9"},
                                           Cut{"-6.0 dB \xE2\x80\x94 x", 10, u"-6.0 dB \u2014"},
                                           // U+1F600 needs two units: it fits whole or not at all.
                                           Cut{"ab\xF0\x9F\x98\x80", 4, u"ab"},
                                           Cut{"ab\xF0\x9F\x98\x80", 5, u"ab\U0001F600"},
                                           Cut{"ab\xF0\x9F\x98\x80z", 5, u"ab\U0001F600"},
                                           // Malformed bytes stand as U+FFFD.
                                           Cut{"a\xFF" "b", 8, u"a\uFFFDb"}, Cut{"a\xC3", 8, u"a\uFFFD"}));

TEST(Utf16Field, AHostsFieldOf128UnitsTakesTheFirst127)
{
    const std::string longName(300, 'x');
    std::vector<char16_t> field(129, u'#');
    field[128] = kUntouched;
    toUtf16(longName.c_str(), field.data(), 128);
    EXPECT_EQ(std::u16string(field.data()), std::u16string(127, u'x'));
    EXPECT_EQ(field[128], kUntouched);
}

TEST(Utf16Text, OutsideTheBasicPlaneRoundTrips)
{
    for (const char* text : {"\xF0\x90\x80\x80", "Gain \xF0\x9F\x8E\x9A\xEF\xB8\x8F", "\xF4\x8F\xBF\xBF"}) {
        char16_t wide[16] = {};
        toUtf16(text, wide, 16);
        EXPECT_EQ(toUtf8(wide, 16), text);
    }
    char16_t wide[4] = {};
    toUtf16("\xF0\x90\x80\x80", wide, 4);
    EXPECT_EQ(wide[0], 0xD800);
    EXPECT_EQ(wide[1], 0xDC00);
}

TEST(Utf16Text, AReadCutInsideAPairOrALoneSurrogateGivesTheReplacement)
{
    const char16_t pair[] = {u'a', 0xD83D, 0xDE00, 0};
    EXPECT_EQ(toUtf8(pair, 2), "a\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8(pair, 3), "a\xF0\x9F\x98\x80");
    const char16_t lone[] = {0xDE00, u'b', 0};
    EXPECT_EQ(toUtf8(lone), "\xEF\xBF\xBD" "b");
}

TEST(Utf8Field, IsCutAtAWholeCharacterAndTerminatedInside)
{
    char field[5];
    field[4] = '!';
    copyText("ab\xC3\xA9z", field, 4); // the second byte of U+00E9 would need the terminator's place
    EXPECT_STREQ(field, "ab");
    copyText("a\xC3\xA9z", field, 4);
    EXPECT_STREQ(field, "a\xC3\xA9");
    copyText("abc\xC3\xA9", field, 4);
    EXPECT_STREQ(field, "abc");
    copyText("a\xF0\x9F\x98\x80", field, 4);
    EXPECT_STREQ(field, "a");
    EXPECT_EQ(field[4], '!');
}

} // namespace
