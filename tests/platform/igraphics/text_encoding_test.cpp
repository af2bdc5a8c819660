/*
 * Checks that any byte string, whether valid UTF-8, Latin-1, broken or over-long sequences, or
 * noncharacters, becomes drawable UTF-8 through `ToDrawableUtf8`. The `Readings` table pairs each
 * input with its expected result. One parameterised suite checks the conversion and
 * `IsDrawableUtf8` case by case. A fixture then draws and measures each raw input and its reading
 * and requires identical pixels and widths. A last test shows that a drawing context refused by
 * the drawing library recovers on the next call.
 */
#include "GraphicsFixture.h"

#include "platform/igraphics/Utf8Text.h"

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Morvane::Testing;
using namespace std::string_literals;

namespace {

// Bytes as they may come from a host, a file or the user, and the UTF-8
// they are drawn as.
struct Reading {
    // Used as the parameterised test's name and as the scoped trace.
    const char* label;
    // The input as received, which may be invalid UTF-8 or contain a NUL.
    std::string bytes;
    // What `ToDrawableUtf8` must return for `bytes`.
    std::string utf8;
};

const std::vector<Reading>& Readings()
{
    // Built once on first use, so the instantiation below and `TextDrawing` share the same
    // entries. The last entry uses a `std::string` literal so the NUL and the bytes after it stay
    // in `bytes`.
    static const std::vector<Reading> readings = {
        {"ascii", "Crushed Bells", "Crushed Bells"},
        {"valid two, three and four bytes", "Caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80",
         "Caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80"},
        {"latin-1", "Caf\xe9 Drive \xb0\xff", "Caf\xc3\xa9 Drive \xc2\xb0\xc3\xbf"},
        {"overlong two bytes", "\xc0\xaf\xc1\xbf", "\xc3\x80\xc2\xaf\xc3\x81\xc2\xbf"},
        {"overlong three bytes", "\xe0\x80\xaf", "\xc3\xa0\xc2\x80\xc2\xaf"},
        {"overlong four bytes", "\xf0\x80\x80\xaf", "\xc3\xb0\xc2\x80\xc2\x80\xc2\xaf"},
        {"cut off at the end", "Cut \xe2\x82", "Cut \xc3\xa2\xc2\x82"},
        {"cut off before ascii", "\xf0\x9f\x98x", "\xc3\xb0\xc2\x9f\xc2\x98x"},
        {"stray continuation",
         "a\x80\xbf"
         "b",
         "a\xc2\x80\xc2\xbf"
         "b"},
        {"surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
        {"above U+10FFFF", "\xf4\x90\x80\x80\xf5", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80\xc3\xb5"},
        {"noncharacters", "\xef\xbf\xbe\xef\xb7\x90\xf0\x9f\xbf\xbf", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"ends at a NUL", "Caf\0\xe9 Drive"s, "Caf"},
    };
    return readings;
}

class TextReadings : public ::testing::TestWithParam<Reading> {};

TEST_P(TextReadings, BecomeUtf8TheDrawingLibraryTakes)
{
    const Reading& r = GetParam();
    const std::string drawable = Morvane::ToDrawableUtf8(r.bytes.c_str());
    EXPECT_EQ(drawable, r.utf8);
    EXPECT_TRUE(Morvane::IsDrawableUtf8(drawable.c_str()));
    // Comparing the pointer with the string compares contents up to the first NUL. So an input
    // already drawable as it stands must pass the check unchanged, and any other input must fail
    // it. For the "ends at a NUL" entry both sides read "Caf", so it counts as drawable.
    EXPECT_EQ(Morvane::IsDrawableUtf8(r.bytes.c_str()), r.bytes.c_str() == r.utf8);
    // Conversion is idempotent: feeding its output back in returns it unchanged.
    EXPECT_EQ(Morvane::ToDrawableUtf8(drawable.c_str()), drawable) << "a reading reads as itself";
}

INSTANTIATE_TEST_SUITE_P(Table, TextReadings, ::testing::ValuesIn(Readings()), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so every other character of the
    // label becomes '_'. For example, "cut off at the end" becomes cut_off_at_the_end.
    for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

class TextDrawing : public GraphicsFixture {
protected:
    // Starts each test from a fully redrawn surface.
    void SetUp() override { graphics.Redraw(); }

    static IText Style()
    {
        return IText(13, IColor(255, 255, 255, 255), "Arial", IText::Style::Normal, IText::Align::Center, 0,
                     IText::Quality::NonAntiAliased);
    }

    // The whole surface after the text was drawn and measured, and a square
    // filled below it.
    std::vector<std::uint32_t> PictureWith(const std::string& text)
    {
        // Clears what the previous call drew, so two calls on the same text give the same pixels.
        graphics.Redraw();
        graphics.DrawText(Style(), text.c_str(), IRect(0, 10, 300, 26));
        const int width = graphics.MeasureText(Style(), text.c_str());
        // The bar's width is the measured width, so a difference in measuring shows up in the
        // picture as well.
        graphics.FillRect(IColor(255, 200, 40, 40), IRect(10, 40, 10 + width, 60));
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 300; ++x) pixels.push_back(graphics.PixelAt(x, y));
        return pixels;
    }
};

// Every text draws and measures as its reading, and drawing goes on after it.
TEST_F(TextDrawing, AnyBytesDrawAsTheirReading)
{
    for (const Reading& r : Readings()) {
        SCOPED_TRACE(r.label);
        // Both pictures are taken in the same test, one after the other, so only the text passed
        // differs.
        EXPECT_EQ(PictureWith(r.bytes), PictureWith(r.utf8));
        EXPECT_EQ(graphics.MeasureText(Style(), r.bytes.c_str()), graphics.MeasureText(Style(), r.utf8.c_str()));
        // Each entry, including the one cut at a NUL to "Caf", must draw something of nonzero
        // width.
        EXPECT_GT(graphics.MeasureText(Style(), r.bytes.c_str()), 0);
    }
}

// An image the drawing library refuses (wider than it draws) puts the drawing
// context in an error state; the next drawing call works on a new context.
TEST_F(TextDrawing, AContextLeftInAnErrorStateIsMadeAnew)
{
    // Wider than the drawing library accepts, so drawing it fails and leaves the context in its
    // error state.
    constexpr int kTooWide = 40000;
    IBitmap refused;
    refused.image =
        std::make_shared<Morvane::DecodedImage>(kTooWide, 1, std::vector<std::uint32_t>(kTooWide, 0xFFFFFFFFu));
    refused.W = kTooWide;
    refused.H = 1;
    // Three rounds show that recovery works every time, not just after the first failure.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        graphics.DrawBitmap(refused, IRect(0, 0, 100, 1), 0, 0, nullptr);
        graphics.FillRect(IColor(255, 200, 40, 40), IRect(10, 10, 20, 20));
        // The RGB of the fill colour (200, 40, 40) shows that the fill after the refused bitmap
        // was drawn.
        EXPECT_EQ(graphics.PixelAt(15, 15) & 0xFFFFFFu, 0xC82828u);
        graphics.Redraw();
        // A full redraw clears the fill again, so the redraw path recovers too.
        EXPECT_EQ(graphics.PixelAt(15, 15) & 0xFFFFFFu, 0u) << "a whole redraw still draws";
    }
}

} // namespace
