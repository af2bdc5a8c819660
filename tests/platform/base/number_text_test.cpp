/*
 * Checks the number text helpers against the C library: FormatG and FormatFixed must match
 * snprintf with "%g", "%.10f" and "%.15f". The bounded FormatFixed overload must cut its text to
 * the caller's buffer while still returning the full length. ParseDouble must return a value and
 * report through its end pointer how many characters it took. The last test switches the whole
 * process to a decimal-comma locale, checks that none of these results change, and sets "C" again
 * before it returns. Tests that run after it still see the C locale.
 */
#include "platform/base/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

using namespace Morvane;

// The snprintf expectations are only meaningful while the process is in the C locale, which is how
// a program starts and how the locale test leaves it.
TEST(NumberText, MatchesPrintfInTheCLocale)
{
    // -0.0 must print its sign. 1e300 under "%.10f" produces a 301-digit integer part, which is
    // why the expected buffer is 512 bytes.
    const double values[] = {
        0.0,    -0.0,  1.0, 0.5, 0.1, 1e-5, 123456.0, 1234567.0, 0.000123456789, -2.5e-300, 1e300, 0.3333333333333333,
        0.9777, 3.0e10};
    for (double v : values) {
        char expect[512];
        // "%g" keeps six significant digits, so 123456.0 prints as "123456" but 1234567.0 becomes
        // "1.23457e+06". FormatG must switch to the exponent form at exactly the same point.
        std::snprintf(expect, sizeof expect, "%g", v);
        EXPECT_EQ(FormatG(v), expect) << v;
        std::snprintf(expect, sizeof expect, "%.10f", v);
        EXPECT_EQ(FormatFixed(v, 10), expect) << v;
        std::snprintf(expect, sizeof expect, "%.15f", v);
        EXPECT_EQ(FormatFixed(v, 15), expect) << v;
    }
}

TEST(NumberText, BoundedFormsCutAndReportTheFullLength)
{
    char small[6];
    // "0.5" with ten decimals is "0.5000000000", 12 characters. A 6-byte buffer holds five of them
    // plus the terminator, giving "0.500", while the return value still reports 12, as snprintf
    // does.
    EXPECT_EQ(FormatFixed(small, sizeof small, 0.5, 10), 12u);
    EXPECT_STREQ(small, "0.500");
    char big[8];
    // 301 integer digits plus a point and ten decimals exceed 300. The 8-byte buffer keeps the
    // first 7 characters and a terminator.
    EXPECT_GT(FormatFixed(big, sizeof big, 1e300, 10), 300u);
    EXPECT_EQ(std::string(big).size(), 7u);
}

// consumed is how far the end pointer must move past the start of text.
struct ParseCase {
    const char* text;
    double value;
    int consumed;
};

TEST(NumberText, ParsesTheAtofGrammar)
{
    // "  -1.25e2xyz" takes two spaces plus "-1.25e2" (9 characters) and stops at 'x'. "1e" takes
    // only "1", because an exponent with no digits is not part of the number. "0,5" stops at the
    // comma with value 0. "abc" and "" leave end at the start.
    const ParseCase cases[] = {
        {"0.5", 0.5, 3}, {"  -1.25e2xyz", -125.0, 9}, {"+.5", 0.5, 3}, {"7.", 7.0, 2},    {"abc", 0.0, 0}, {"", 0.0, 0},
        {"1e", 1.0, 1},  {"\t\n3", 3.0, 3},           {"0,5", 0.0, 1}, {"0x10", 16.0, 4}, {"-0", -0.0, 2},
    };
    for (const auto& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(ParseDouble(c.text, &end), c.value) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }
    // "nan" and an exponent past the double range give NaN and infinity, as strtod does.
    EXPECT_TRUE(std::isnan(ParseDouble("nan")));
    EXPECT_TRUE(std::isinf(ParseDouble("1e999")));
    // The one-argument form with a null pointer yields 0.0.
    EXPECT_EQ(ParseDouble(nullptr), 0.0);
}

TEST(NumberText, IgnoresTheProcessLocale)
{
    // Locale names differ between systems, so each spelling is tried and the first that setlocale
    // accepts is used.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    const char* active = nullptr;
    for (const char* n : names)
        if (std::setlocale(LC_ALL, n)) {
            active = n;
            break;
        }
    // Without any such locale the test cannot show anything, so it is skipped rather than failed.
    // The locale is unchanged in that case.
    if (!active) GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_EQ(FormatFixed(0.5, 10), "0.5000000000");
    EXPECT_EQ(FormatG(0.25), "0.25");
    EXPECT_EQ(ParseDouble("0.5"), 0.5);
    // Restores the C locale so that the snprintf comparisons in other tests still hold.
    std::setlocale(LC_ALL, "C");
}
