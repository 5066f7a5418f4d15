/*
 * Fixes the exact output of the text helpers: number formatting, placeholders, case mapping in
 * UTF-8, URL escaping, splitting and GUIDs. Most tests loop over a small table of input and
 * expected text and add the case to the failure message, so one run reports every row that
 * differs. Only the GUID test changes state outside itself, the seed of the generator, and it
 * undoes that at the end.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Guid.h"
#include "platform/text/TextFormat.h"

namespace {

TEST(TextFormatNumbers, FloatsUseShortestRoundTripText) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {
             // The text has just enough digits to read back as the same float. 123456789 is stored
             // as 123456792, for which 123456790 is already close enough. Exponents appear from
             // 1E+09 upwards and at 1E-05 downwards in these rows, with at least two exponent
             // digits.
             Case{25.0f, "25"},
             Case{22.5f, "22.5"},
             Case{0.1f, "0.1"},
             Case{-3.75f, "-3.75"},
             Case{0.0f, "0"},
             Case{1.0f / 3.0f, "0.33333334"},
             Case{123456789.0f, "123456790"},
             Case{1e9f, "1E+09"},
             Case{1.5e10f, "1.5E+10"},
             Case{0.0001f, "0.0001"},
             Case{0.00001f, "1E-05"},
             Case{-2.5e-7f, "-2.5E-07"},
             Case{std::numeric_limits<float>::max(), "3.4028235E+38"},
             Case{std::numeric_limits<float>::infinity(), "Infinity"},
             Case{std::numeric_limits<float>::quiet_NaN(), "NaN"},
         }) {
        EXPECT_EQ(Platform::FormatFloat(c.value), c.text) << c.text;
    }
}

TEST(TextFormatNumbers, SignedMinSecBoolAndPadding) {
    EXPECT_EQ(Platform::FormatSigned(5), "+5");
    EXPECT_EQ(Platform::FormatSigned(0), "+0");
    EXPECT_EQ(Platform::FormatSigned(-5), "-5");

    struct MinSec {
        float seconds;
        const char* text;
    };
    // Seconds are rounded to thousandths before the fraction is dropped: 59.9996 becomes 60.000
    // and shows 01:00, while 59.9994 becomes 59.999 and shows 00:59. Whole hours are left out, so
    // 3661 s shows 01:01, and the sign is dropped.
    for (const MinSec& c :
         {MinSec{75.4f, "01:15"}, MinSec{3661.0f, "01:01"}, MinSec{0.0f, "00:00"}, MinSec{59.9996f, "01:00"},
          MinSec{59.9994f, "00:59"}, MinSec{599.0f, "09:59"}, MinSec{-75.4f, "01:15"}}) {
        EXPECT_EQ(Platform::FormatMinSec(c.seconds), c.text) << c.seconds;
    }

    EXPECT_EQ(Platform::BoolText(true), "True");
    EXPECT_EQ(Platform::BoolText(false), "False");
    EXPECT_EQ(Platform::PadNumber(63, 5), "00063");
    // The width counts digits only, so the minus sign comes on top; a number longer than the width
    // is not cut.
    EXPECT_EQ(Platform::PadNumber(-63, 5), "-00063");
    EXPECT_EQ(Platform::PadNumber(123456, 5), "123456");
}

TEST(TextFormatArgs, ReplacesIndexedPlaceholders) {
    EXPECT_EQ(Platform::FormatArgs("Copied {0}", "SimpleToken"), "Copied SimpleToken");
    EXPECT_EQ(Platform::FormatArgs("{1}/{0} {1} {2} {3}", 7, std::string("x"), 2.5f, true), "x/7 x 2.5 True");
    // Doubled braces stand for one literal brace, so the first part stays "{0}" and only the
    // second is replaced.
    EXPECT_EQ(Platform::FormatArgs("{{0}} {0}", 1LL), "{0} 1");
    // With a single argument index 1 is out of range; the others are unbalanced braces or lack a
    // numeric index.
    for (const char* bad : {"{1}", "{", "}", "{a}", "{}"})
        EXPECT_THROW(Platform::FormatArgs(bad, 0), std::invalid_argument) << bad;
}

TEST(TextFormatText, SplitsCamelCase) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A space goes before a capital, except at the start or after an existing space. Runs of
    // capitals are split too, so "ABC" becomes "A B C".
    for (const Case& c :
         {Case{"HeroCard", "Hero Card"}, Case{"ABC", "A B C"}, Case{"x1Y", "x1 Y"},
          Case{"Already Spaced", "Already Spaced"}, Case{"_Tail", "_ Tail"}, Case{"", ""}, Case{"ДомDog", "Дом Dog"}}) {
        EXPECT_EQ(Platform::SplitCamelCase(c.in), c.out) << c.in;
    }
}

TEST(TextFormatText, CaseMappingCoversLatinAndCyrillic) {
    struct Case {
        const char* lower;
        const char* upper;
    };
    for (const Case& c : {Case{"привет, ёжик!", "ПРИВЕТ, ЁЖИК!"}, Case{"abc xyz 123", "ABC XYZ 123"},
                          Case{"àéïõüÿ", "ÀÉÏÕÜŸ"}, Case{"łódź", "ŁÓDŹ"}, Case{"єіїґў", "ЄІЇҐЎ"}}) {
        // Each pair is checked in both directions, so no letter may lose its identity on the way.
        EXPECT_EQ(Platform::ToUpperUtf8(c.lower), c.upper) << c.lower;
        EXPECT_EQ(Platform::ToLowerUtf8(c.upper), c.lower) << c.upper;
    }
    // The Latin C in front of Cyrillic letters stays Latin.
    EXPECT_EQ(Platform::ToUpperUtf8("Cоздан"), "CОЗДАН");
    // Its usual capital form is two letters, so it is left alone.
    EXPECT_EQ(Platform::ToUpperUtf8("ß"), "ß");
    // Neither \xff nor a lead byte \xd0 followed by z is valid UTF-8. Both bytes pass through
    // unchanged and the letters around them are still mapped.
    const std::string invalid = "a\xff\xd0z";
    EXPECT_EQ(Platform::ToUpperUtf8(invalid), "A\xff\xd0Z");
}

TEST(TextFormatText, UrlEscapeKeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"AZaz09-._~", "AZaz09-._~"}, Case{"a b", "a%20b"},
                          Case{"/M3/M3Puzzles/set-1.json", "%2FM3%2FM3Puzzles%2Fset-1.json"},
                          Case{"!*'()+&=?#", "%21%2A%27%28%29%2B%26%3D%3F%23"}, Case{"ёж", "%D1%91%D0%B6"}}) {
        // Escaping works on bytes, so a Cyrillic letter gives two escapes, such as %D1%91.
        EXPECT_EQ(Platform::UrlEscape(c.in), c.out) << c.in;
        EXPECT_EQ(Platform::UrlUnescape(c.out), c.in) << c.out;
    }
    // A cut-off escape at the end is kept as it is, and a plus becomes a space only when the flag
    // is set.
    EXPECT_EQ(Platform::UrlUnescape("a+b%2"), "a+b%2");
    EXPECT_EQ(Platform::UrlUnescape("a+b", true), "a b");
}

TEST(TextFormatText, SplitTrimAndReplace) {
    EXPECT_EQ(Platform::Split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    // The flag drops empty pieces, both between two commas and after the last one.
    EXPECT_EQ(Platform::Split("a,,b,", ",", true), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Platform::Split("one--two", "--"), (std::vector<std::string>{"one", "two"}));
    // Empty input gives one empty piece, not an empty list.
    EXPECT_EQ(Platform::Split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(Platform::Join({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(Platform::Trim(" \t level-1 \r\n"), "level-1");
    EXPECT_EQ(Platform::Trim("   "), "");
    EXPECT_TRUE(Platform::StartsWith("level-1", "level-"));
    EXPECT_FALSE(Platform::StartsWith("lev", "level-"));
    EXPECT_TRUE(Platform::EndsWith("set-63.json", ".json"));
    EXPECT_EQ(Platform::Replace("a-b-c", "-", "--"), "a--b--c");
    // Matches are taken from the left without overlapping: the first two letters become "b" and
    // the last "a" remains.
    EXPECT_EQ(Platform::Replace("aaa", "aa", "b"), "ba");
    // An empty search text matches nothing, so the input comes back unchanged.
    EXPECT_EQ(Platform::Replace("abc", "", "x"), "abc");
}

TEST(GuidTest, ThirtyTwoLowerHexDigitsFromASeedableSource) {
    Platform::Guid::Seed(42);
    const std::string first = Platform::NewGuid();
    const std::string second = Platform::NewGuid();
    // The same seed must replay the same identifiers in the same order.
    Platform::Guid::Seed(42);
    EXPECT_EQ(Platform::NewGuid(), first);
    EXPECT_EQ(Platform::NewGuid(), second);
    EXPECT_NE(first, second);

    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = Platform::NewGuid();
        // ASSERT guards the index below, which needs at least 13 characters.
        ASSERT_EQ(id.size(), 32u);
        ASSERT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        // In the version 4 layout written without dashes, this position holds the version digit.
        EXPECT_EQ(id[12], '4');
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
    // Keeps later tests in the same process from continuing the fixed series.
    Platform::Guid::Unseed();
}

}  // namespace
