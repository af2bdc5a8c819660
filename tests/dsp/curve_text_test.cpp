/*
 * Checks the text forms of a 512-point curve: one comma-separated line with ten decimals, and a
 * parser that needs at least 512 fields, reads only the first 512 and rejects non-finite or
 * overflowing ones. It also covers an incremental parser that agrees with the whole-text one,
 * independence from the locale, and a C array split into a negative and a positive half.
 */
#include "dsp/CurveText.h"
#include "dsp/DistortionCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>
#include <vector>

using namespace Morvane;

namespace {

std::string Values(int n, const char* value = "0.5", const char* sep = ",")
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s += sep;
        s += value;
    }
    return s;
}

struct ParseCase {
    const char* label;
    std::string text;
    bool accepted;
    double first;
};

} // namespace

TEST(CurveText, IdentityCurveText)
{
    DistortionCurve c;
    const std::string text = FormatCurveText(c.points.data, 512);
    // The identity curve starts at -1 and steps 2/511, so its second point is -0.9960861057.
    EXPECT_EQ(text.rfind("-1.0000000000,-0.9960861057,", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 13), ",1.0000000000");
    // 511 commas mean 512 fields and no trailing comma.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 511);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(CurveText, ParseTable)
{
    // A leading empty field reads as 0 and counts, but a trailing empty one does not, so 511
    // values plus a comma are refused; newlines alone do not separate fields.
    const ParseCase cases[] = {
        {"511", Values(511), false, 0},
        {"511 and trailing comma", Values(511) + ",", false, 0},
        {"512", Values(512), true, 0.5},
        {"513", Values(513), true, 0.5},
        {"one per line", Values(512, "0.5", "\n"), false, 0},
        {"blanks", Values(512, " 0.5", ","), true, 0.5},
        {"exponent", Values(512, "5e-1", ","), true, 0.5},
        {"letters count as zero", Values(512, "abc", ","), true, 0.0},
        {"empty fields", "," + Values(511), true, 0.0},
        {"CRLF inside fields", Values(512, "0.5\r\n", ","), true, 0.5},
        {"nan", "nan," + Values(511), false, 0},
        {"inf", Values(511) + ",inf", false, 0},
        {"overflow", "1e999," + Values(511), false, 0},
        {"non-finite after 512 is not read", Values(512) + ",nan", true, 0.5},
        {"empty", "", false, 0},
    };
    for (const auto& c : cases) {
        double out[512];
        // Pre-filling with 7.0 shows that a refused text leaves the output untouched.
        std::fill_n(out, 512, 7.0);
        EXPECT_EQ(ParseCurveText(c.text.data(), c.text.size(), out), c.accepted) << c.label;
        EXPECT_EQ(out[0], c.accepted ? c.first : 7.0) << c.label;
    }
}

TEST(CurveText, PiecewiseFeedingMatchesWholeText)
{
    std::string text;
    for (int i = 0; i < 512; ++i) {
        if (i) text.push_back(',');
        text += std::to_string(i / 1000.0);
    }
    CurveTextParser parser;
    // Feeding one character per call splits every number across calls.
    for (char ch : text) parser.Feed(&ch, 1);
    ASSERT_TRUE(parser.Finish());
    double whole[512];
    ASSERT_TRUE(ParseCurveText(text.data(), text.size(), whole));
    for (int i = 0; i < 512; ++i) ASSERT_EQ(parser.values()[i], whole[i]);
    EXPECT_DOUBLE_EQ(whole[511], 0.511);
}

TEST(CurveText, HugeFieldIsBounded)
{
    // A megabyte of blanks before 0.25 and a megabyte of zeros after it still read exactly 0.25.
    std::string text(1 << 20, ' ');
    text += "0.25" + std::string(1 << 20, '0') + "," + Values(511);
    double out[512];
    ASSERT_TRUE(ParseCurveText(text.data(), text.size(), out));
    EXPECT_EQ(out[0], 0.25);
}

TEST(CurveText, RoundTripUnderDecimalCommaLocale)
{
    DistortionCurve c;
    for (int i = 0; i < 512; ++i) c.points.data[i] = std::sin(i * 0.037) * 0.999;
    // de_DE.UTF-8 writes decimals with a comma, which would split fields if the text followed the
    // locale; the test is skipped where that locale is missing.
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale)) {
            std::setlocale(LC_ALL, "C");
            GTEST_SKIP() << "no decimal-comma locale";
        }
        const std::string text = FormatCurveText(c.points.data, 512);
        double back[512];
        ASSERT_TRUE(ParseCurveText(text.data(), text.size(), back)) << locale;
        // 5e-11 is half the last of ten decimal places.
        for (int i = 0; i < 512; ++i) ASSERT_NEAR(back[i], c.points.data[i], 5e-11) << locale;
    }
    // Restores the C locale for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST(CurveText, CArrayOfTheIdentity)
{
    DistortionCurve c;
    c.name = "Linear";
    const std::string text = FormatCurveCArray(c.points.data, 512, c.name);
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        ASSERT_NE(nl, std::string::npos);
        lines.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    // 69 lines: a header, the opening, a label, 32 lines of 8 values for the 256 negative points,
    // a label, 32 more lines for the positive ones, and the closing.
    ASSERT_EQ(lines.size(), 69u);
    EXPECT_EQ(lines[0], "// Morvane distortion-curve data: Linear");
    EXPECT_EQ(lines[1], "double curve_data[] = { ");
    EXPECT_EQ(lines[2], "  /* negative part */");
    EXPECT_EQ(lines[3].rfind("  -1.000000000000000,-0.996086105675147,", 0), 0u);
    EXPECT_EQ(std::count(lines[3].begin(), lines[3].end(), ','), 8);
    EXPECT_EQ(lines[35], "  /* positive part */");
    EXPECT_EQ(lines[67].substr(lines[67].size() - 18), ",1.000000000000000");
    EXPECT_EQ(lines[68], "  }; ");
}
