/*
 * Tests the configuration section that is saved with program files: its default text, appending
 * itself to a file, reading keys back, and the range-limited views the editor uses. Write appends
 * a whole section each time rather than replacing the file. Read scans every line for known keys,
 * takes the last value of each, and keeps a file path only if that path names an existing file.
 * The getters return stored values unchanged, while the views such as VisibleTabIndex,
 * ScopeDrawMode and ScopeZoomInRange map them into valid ranges.
 */
#include "plugin/program/ConfigurationSection.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace Morvane {
using SkarnTest::ReadFileText;
using SkarnTest::WriteFileText;

namespace {

namespace fs = std::filesystem;

class ConfigurationSectionTest : public ::testing::Test {
protected:
    // A TempFolder that could not be created leaves an empty path, and every test here needs that
    // folder.
    void SetUp() override { ASSERT_FALSE(folder.Path().empty()); }
    std::string PathOf(const char* name) const { return folder.PathOf(name); }

    SkarnTest::TempFolder folder{"config"};
};

const char* const kDefaultSection = "[Velmaro_Config]\n"
                                    "Config.LastSelectedProgramFile = ;\n"
                                    "Config.LastSelectedSkarnCurveFile = ;\n"
                                    "UiConfig.VisibleTab = 0;\n"
                                    "UiConfig.ScopeDrawMode = 1;\n"
                                    "UiConfig.ScopeDrawInput = 1;\n"
                                    "UiConfig.ScopeDrawOutput = 1;\n"
                                    "UiConfig.ScopeZoom = 100;\n";

TEST_F(ConfigurationSectionTest, WriteAppendsTheSection)
{
    ConfigurationSection c;
    // A new section has empty file paths, tab 0, draw mode 1, input and output shown, and zoom
    // 100.
    EXPECT_EQ(c.Text(), kDefaultSection);
    const std::string path = PathOf("p.txt");
    ASSERT_TRUE(c.Write(path));
    EXPECT_EQ(ReadFileText(path), kDefaultSection);

    c.SetLastProgramFile("/a/b.txt");
    c.SetVisibleTab(1);
    c.SetScopeDrawMode(2);
    c.SetScopeShowInput(false);
    c.SetScopeZoom(2.5);
    ASSERT_TRUE(c.Write(path));
    const std::string text = ReadFileText(path);
    // The second write leaves the first section in place and adds a new one after it.
    EXPECT_EQ(text.substr(0, std::strlen(kDefaultSection)), kDefaultSection);
    EXPECT_EQ(text.substr(std::strlen(kDefaultSection)), "[Velmaro_Config]\n"
                                                         "Config.LastSelectedProgramFile = /a/b.txt;\n"
                                                         "Config.LastSelectedSkarnCurveFile = ;\n"
                                                         "UiConfig.VisibleTab = 1;\n"
                                                         "UiConfig.ScopeDrawMode = 2;\n"
                                                         "UiConfig.ScopeDrawInput = 0;\n"
                                                         "UiConfig.ScopeDrawOutput = 1;\n"
                                                         "UiConfig.ScopeZoom = 2.5;\n");

    // An empty path and a path in a folder that does not exist both make Write fail.
    EXPECT_FALSE(c.Write(""));
    EXPECT_FALSE(c.Write(PathOf("missing/p.txt")));
}

TEST(ConfigurationSection, ValuePartOfALine)
{
    struct Case {
        const char* line;
        const char* text;
        double number;
    } cases[] = {
        {"UiConfig.ScopeZoom = 250;", "250", 250},
        {"UiConfig.ScopeZoom = ;", "", 0},
        {"UiConfig.ScopeZoom = 5;\r", "5", 5},
        {"UiConfig.ScopeZoom = 7", "", 0},
        {"UiConfig.ScopeZoom=7;", "", 0},
        {"k = a = b;", "a = b", 0},
        {"k = 1.5e2;x", "1.5e2;", 150},
        {"k = nan;", "nan", 0},
        {"k = 12abc;", "12abc", 12},
    };
    for (const Case& c : cases) {
        // The cases show the rules: without " = " or without a semicolon the text is empty, a
        // trailing carriage return is ignored, only the first " = " splits, and the number is read
        // from the leading digits, with nan giving 0.
        EXPECT_EQ(ConfigurationSection::TextValue(c.line), c.text) << c.line;
        EXPECT_EQ(ConfigurationSection::NumberValue(c.line), c.number) << c.line;
    }
}

TEST_F(ConfigurationSectionTest, ReadTakesEveryKeyWhereverItStands)
{
    const std::string existing = PathOf("existing.txt");
    WriteFileText(existing, "x");
    // Keys are found outside the section header and after other text on a line, and Windows line
    // endings are accepted.
    WriteFileText(PathOf("c.txt"), "Name = x;\n"
                                   "Gate = 0.5; UiConfig.ScopeDrawMode\n"
                                   "[Velmaro_Config]\r\n"
                                   "Config.LastSelectedProgramFile = " +
                                       existing +
                                       ";\r\n"
                                       "Config.LastSelectedSkarnCurveFile = " +
                                       PathOf("deleted.csv") +
                                       ";\n"
                                       "UiConfig.VisibleTab = 2.7;\n"
                                       "UiConfig.ScopeDrawInput = 1.5;\n"
                                       "UiConfig.ScopeDrawOutput = 0;\n"
                                       "UiConfig.ScopeZoom = 250;\n"
                                       "UiConfig.ScopeZoom = 300;\n");
    ConfigurationSection c;
    c.SetLastCurveFile("/kept.csv");
    // The curve path names a file that does not exist, so the earlier /kept.csv stays.
    ASSERT_TRUE(c.Read(PathOf("c.txt")));
    EXPECT_STREQ(c.LastProgramFile(), existing.c_str());
    EXPECT_STREQ(c.LastCurveFile(), "/kept.csv");
    // VisibleTab keeps the raw 2.7; only the view clamps it.
    EXPECT_EQ(c.VisibleTab(), 2.7);
    EXPECT_EQ(c.ScopeDrawModeValue(), 0.5); // the value of the line, whatever key came first
    EXPECT_EQ(c.ScopeDrawInputValue(), 1.5);
    // Only a draw value of 1 shows the channel; 1.5 and 0 both hide it.
    EXPECT_FALSE(c.ScopeShowsInput());
    EXPECT_FALSE(c.ScopeShowsOutput());
    // The zoom key appears twice and the later 300 wins.
    EXPECT_EQ(c.ScopeZoom(), 300.0);
}

TEST_F(ConfigurationSectionTest, UnusableValuesAndFiles)
{
    WriteFileText(PathOf("empty.txt"),
                  "UiConfig.ScopeZoom = ;\nUiConfig.VisibleTab = nan;\nConfig.LastSelectedProgramFile = ;\n");
    ConfigurationSection c;
    c.SetLastProgramFile("/kept");
    c.SetVisibleTab(1);
    ASSERT_TRUE(c.Read(PathOf("empty.txt")));
    // Empty and nan values are read as 0, but an empty path leaves the stored path alone.
    EXPECT_EQ(c.ScopeZoom(), 0.0);
    EXPECT_EQ(c.VisibleTab(), 0.0);
    EXPECT_STREQ(c.LastProgramFile(), "/kept");

    // A folder is not a file to remember.
    WriteFileText(PathOf("dir.txt"), "Config.LastSelectedProgramFile = " + folder.Path() + ";\n");
    ASSERT_TRUE(c.Read(PathOf("dir.txt")));
    EXPECT_STREQ(c.LastProgramFile(), "/kept");

    WriteFileText(PathOf("none.txt"), "Name = x;\nGate = 0.5;\n");
    const ConfigurationSection before = c;
    ASSERT_TRUE(c.Read(PathOf("none.txt")));
    // A file with none of the keys still reads successfully and changes nothing.
    EXPECT_EQ(c.Text(), before.Text());

    EXPECT_FALSE(c.Read(PathOf("missing.txt")));
    EXPECT_FALSE(c.Read(""));
    // A missing file, an empty path and a folder all make Read fail.
    EXPECT_FALSE(c.Read(folder.Path()));
}

TEST(ConfigurationSection, PathsAreCutAndKeptOnTheirLine)
{
    ConfigurationSection c;
    c.SetLastProgramFile(std::string(2000, 'p'));
    // Paths are cut to 1023 characters.
    EXPECT_EQ(std::strlen(c.LastProgramFile()), 1023u);
    c.SetLastCurveFile("/a\nUiConfig.ScopeZoom = 9;\r.csv");
    // Newlines and carriage returns in a path become spaces, so a path cannot inject a key line of
    // its own.
    EXPECT_NE(c.Text().find("Config.LastSelectedSkarnCurveFile = /a UiConfig.ScopeZoom = 9; .csv;\n"),
              std::string::npos);
    const ConfigurationSection copy(c);
    EXPECT_EQ(copy.Text(), c.Text());
}

TEST(ConfigurationSection, RangeSafeViews)
{
    struct TabCase {
        double stored;
        int shown;
    } tabs[] = {{0, 0},  {1, 1},   {2, 2},      {2.7, 2},     {-0.5, 0},
                {3, -1}, {-1, -1}, {1e300, -1}, {-1e300, -1}, {std::numeric_limits<double>::infinity(), -1}};
    ConfigurationSection c;
    // The tab index truncates toward zero: 2.7 gives 2 and -0.5 gives 0. Anything that truncates
    // outside 0..2, such as 3, -1 or infinity, gives -1.
    for (const TabCase& t : tabs) {
        c.SetVisibleTab(t.stored);
        EXPECT_EQ(c.VisibleTabIndex(), t.shown) << t.stored;
    }

    // Draw mode is clamped into 0..2.
    for (auto [stored, mode] : {std::pair{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-3, 0}}) {
        c.SetScopeDrawMode(stored);
        EXPECT_EQ(c.ScopeDrawMode(), mode);
    }

    struct ZoomCase {
        double zoom;
        double rate;
        double inRange;
        std::uint32_t step;
    } zooms[] = {
        {100, 44100, 100, 84}, {500, 44100, 500, 16},       {10, 44100, 10, 848},
        {0, 44100, 10, 848},   {-5, 44100, 10, 848},        {1e9, 44100, 500, 16},
        {100, 0, 100, 1},      {100, std::nan(""), 100, 1}, {10, 1e12, 10, 8259552},
    };
    // The stored zoom is kept as given, but the in-range view and the decimation use it clamped to
    // 10..500. A zero or NaN rate gives step 1, and a huge rate is capped, as in the ScopeRing
    // tests.
    for (const ZoomCase& z : zooms) {
        c.SetScopeZoom(z.zoom);
        EXPECT_EQ(c.ScopeZoom(), z.zoom);
        EXPECT_EQ(c.ScopeZoomInRange(), z.inRange);
        EXPECT_EQ(c.ScopeDecimation(z.rate), z.step) << z.zoom << " " << z.rate;
    }
}

TEST(ConfigurationSection, ZoomStaysWithinItsRange)
{
    ConfigurationSection c;
    // Each zoom step is 10 %, so zooming in by 4 from 100 gives 140 and then zooming out by 3
    // gives 110; the result is held at 500 and 10.
    c.ZoomScope(true, 4.0);
    EXPECT_EQ(c.ScopeZoom(), 140.0);
    c.ZoomScope(false, 3.0);
    EXPECT_EQ(c.ScopeZoom(), 110.0);
    c.SetScopeZoom(500);
    c.ZoomScope(true, 1.0);
    EXPECT_EQ(c.ScopeZoom(), 500.0);
    c.SetScopeZoom(10);
    c.ZoomScope(false, 1.0);
    EXPECT_EQ(c.ScopeZoom(), 10.0);
}

} // namespace
} // namespace Morvane
