/*
 * Tests how programs are written to and read from files, and checks the program type that holds
 * them. The ProgramFileTest fixture gives each test its own temporary folder. Its Load helper
 * writes text into that folder and reads it back through ReadFile. Writers must reproduce a golden
 * data file byte for byte, while the reader is driven through a table of ReadCase inputs. Round
 * trips cover every distortion type, all factory programs and a decimal-comma locale. Failure
 * tests require that a failed read changes neither name nor curve, and that a failed write leaves
 * an existing file as it was.
 */
#include "dsp/CurveText.h"
#include "dsp/DistortionType.h"
#include "parameters/ParameterTable.h"
#include "platform/base/NumberText.h"
#include "plugin/program/ConfigurationSection.h"
#include "plugin/program/FactoryPrograms.h"
#include "plugin/program/ProgramFile.h"
#include "plugin/program/SkarnFxProgram.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace Morvane {
using SkarnTest::ReadFileText;
using SkarnTest::WithFileSizeLimit;
using SkarnTest::WriteFileText;

namespace {

namespace fs = std::filesystem;

std::string DataFile(const char* name)
{
    // Resolves data files beside this source file, not beside the working directory.
    return (fs::path(__FILE__).parent_path() / "data" / name).string();
}

std::string IdentityCurveText()
{
    double points[512];
    // Makes 512 evenly spaced points with point i = -1 + 2i/511, so point 0 is -1 and point 511 is
    // 1.
    for (int i = 0; i < 512; ++i) points[i] = -1.0 + 2.0 * i / 511.0;
    return FormatCurveText(points, 512);
}

std::string CurveOfCount(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        // Entries cycle through 0, 0.125 … 0.75 with three decimals, e.g. i = 9 gives 9 % 7 = 2,
        // written as "0.250"; count sets how many comma-separated entries there are.
        text += FormatFixed(i % 7 * 0.125, 3);
    }
    return text;
}

// The program of the golden file: one value of each written form.
SkarnFxProgram GoldenProgram()
{
    SkarnFxProgram p;
    p.name = "Golden Program";
    p.SetValue(Param::kInputVolume, 0.75);
    p.SetValue(Param::kFilterMode1, 2.0 / 9.0);
    p.SetValue(Param::kFilterMode2, 7.0 / 9.0);
    p.SetValue(Param::kFilterTransition, 1.0 / 3.0);
    p.SetValue(Param::kDistortion, 0.5);
    p.SetValue(Param::kDistortionType, 19.0 / 41.0);
    // Ten significant digits here come back as 0.000123457, because the writer keeps only six.
    p.SetValue(Param::kGate, 0.0001234567);
    p.SetValue(Param::kVolume, 0.315);
    p.SetValue(Param::kOversampling, 0.5);
    return p;
}

class ProgramFileTest : public ::testing::Test {
protected:
    // Stops each test before it runs if the temporary folder could not be made.
    void SetUp() override { ASSERT_FALSE(folder.Path().empty()); }
    std::string PathOf(const char* name) const { return folder.PathOf(name); }

    // Reads text as a file into a constructed program.
    SkarnFxProgram Load(const std::string& text, std::string* curve = nullptr)
    {
        const std::string path = PathOf("in.txt");
        WriteFileText(path, text);
        SkarnFxProgram p;
        // The curve string is preset so a test can tell whether the reader set it; on a name-only
        // file it becomes empty.
        std::string curveText = "untouched";
        // EXPECT rather than ASSERT, so a failed read still returns the program for the caller's
        // checks.
        EXPECT_TRUE(p.ReadFile(path, curveText));
        if (curve) *curve = curveText;
        return p;
    }

    SkarnTest::TempFolder folder{"programfile"};
};

TEST(SkarnFxProgram, ConstructedProgram)
{
    // A constructed program is not at the table defaults, e.g. its volume is 0.705 where
    // ProgramParameters starts at 1.0.
    const SkarnFxProgram p;
    EXPECT_EQ(p.name, "Basic Distortion");
    for (int id = 0; id < kParameterCount; ++id) {
        double expected = 0.0;
        switch (id) {
        case Param::kInputVolume:
        case Param::kFilterOnOff:
        case Param::kFilterBalance:
        case Param::kFilterTransition:
        case Param::kModulationOnOff:
        case Param::kSampleRate:
        case Param::kDistortionOnOff:
        case Param::kDryWet:
        case Param::kLimiterMode: expected = 1.0; break;
        case Param::kInputDCOffset:
        case Param::kBassAmount:
        case Param::kMidAmount:
        case Param::kHighAmount:
        case Param::kDumpExpand:
        case Param::kPan: expected = 0.5; break;
        case Param::kLimiterLevel:
        case Param::kVolume: expected = 0.705; break;
        default: break;
        }
        EXPECT_EQ(p.ValueOf(id), expected) << id;
    }
    // Ids outside the parameter range, here 63 and -1, read as 0.
    EXPECT_EQ(p.ValueOf(63), 0.0);
    EXPECT_EQ(p.ValueOf(-1), 0.0);
    EXPECT_EQ(p.values.volume.displayName, "Output Volume");
    EXPECT_EQ(p.values.oversampling.displayName, "Oversampling Mode");
    EXPECT_EQ(p.values.limiterMode.id, 42);
    EXPECT_EQ(p.values.phaserRate.displayName, "Test Parameter");
}

TEST(SkarnFxProgram, ResetKeepsLimiterModeAndOversampling)
{
    SkarnFxProgram p;
    p.SetValue(Param::kLimiterMode, 0.25);
    p.SetValue(Param::kOversampling, 0.5);
    p.SetValue(Param::kGate, 0.7);
    // Reset returns every value to its table default except limiter mode and oversampling, which
    // are kept, and volume, which takes the argument.
    p.Reset(0.3);
    for (int id = 0; id < kProgramParameterCount; ++id) {
        if (id == Param::kLimiterMode || id == Param::kOversampling || id == Param::kVolume) continue;
        EXPECT_EQ(p.ValueOf(id), ParameterDefault(id)) << id;
    }
    EXPECT_EQ(p.ValueOf(Param::kLimiterMode), 0.25);
    EXPECT_EQ(p.ValueOf(Param::kOversampling), 0.5);
    EXPECT_EQ(p.ValueOf(Param::kVolume), 0.3);
}

TEST(SkarnFxProgram, StateValuesAndTypeId)
{
    SkarnFxProgram p;
    p.SetValue(Param::kDistortionType, 7.4 / 41.0);
    p.SetValue(Param::kGate, 0.25);
    // 7.4 / 41 maps to step 7, so the id is the stored value mapped to the nearest step.
    EXPECT_EQ(p.DistortionTypeId(), 7);
    double curve[512];
    for (int i = 0; i < 512; ++i) curve[i] = i;
    const auto state = p.StateValues(curve);
    // The state is the 512 curve points followed by the 63 parameter values, so parameter id sits
    // at index 512 + id.
    ASSERT_EQ(state.size(), 575u);
    EXPECT_EQ(state[0], 0.0);
    EXPECT_EQ(state[511], 511.0);
    for (int id = 0; id < kParameterCount; ++id) EXPECT_EQ(state[512 + id], p.ValueOf(id)) << id;
    *p.values.ValueAddress(Param::kDistortionType) = 3.0;
    // A stored value of 3.0, far above range, is held at the top step, 41.
    EXPECT_EQ(p.DistortionTypeId(), 41);
}

TEST(SkarnFxProgram, KeyTableMapsEveryKeyAndNothingElse)
{
    const SkarnFxProgram p;
    ASSERT_EQ(p.KeyTable().size(), 63u);
    EXPECT_EQ(p.KeyTable()[4].key, "BassAmount");
    for (int id = 0; id < kParameterCount; ++id) {
        EXPECT_EQ(p.IdOfKey(FindParameterInfo(id)->key), id);
        EXPECT_STREQ(p.KeyOf(id), FindParameterInfo(id)->key);
    }
    // Key lookup is exact and case-sensitive: "gate" and the prefix "Gat" both give 63, the
    // not-found id.
    EXPECT_EQ(p.IdOfKey("gate"), 63);
    EXPECT_EQ(p.IdOfKey("Gat"), 63);
    EXPECT_STREQ(p.KeyOf(63), "");
}

TEST_F(ProgramFileTest, GoldenFileByteForByte)
{
    const std::string golden = ReadFileText(DataFile("golden_program.txt"));
    ASSERT_FALSE(golden.empty());
    const SkarnFxProgram p = GoldenProgram();
    const ConfigurationSection config;
    // ProgramFileText and WriteProgramFile must give the same bytes for a default
    // ConfigurationSection.
    EXPECT_EQ(ProgramFileText(p, IdentityCurveText(), config), golden);

    const std::string path = PathOf("golden.txt");
    ASSERT_TRUE(WriteProgramFile(path, p, IdentityCurveText(), config));
    EXPECT_EQ(ReadFileText(path), golden);
    // Nothing but the target is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST_F(ProgramFileTest, GoldenFileReadsBack)
{
    SkarnFxProgram p;
    std::string curve;
    ASSERT_TRUE(p.ReadFile(DataFile("golden_program.txt"), curve));
    EXPECT_EQ(p.name, "Golden Program");
    EXPECT_EQ(curve, IdentityCurveText());
    const SkarnFxProgram g = GoldenProgram();
    for (int id = 0; id < kProgramParameterCount; ++id) {
        // Values are written with limited digits, hence the 5e-7 tolerance; filter modes and
        // distortion type are written by name and must come back exactly.
        EXPECT_NEAR(p.ValueOf(id), g.ValueOf(id), 5e-7) << id;
    }
    EXPECT_EQ(p.ValueOf(Param::kFilterMode2), 7.0 / 9.0);
    EXPECT_EQ(p.ValueOf(Param::kDistortionType), 19.0 / 41.0);
    EXPECT_EQ(p.ValueOf(Param::kGate), 0.000123457);
}

struct ReadCase {
    const char* what;
    std::string text;
    // -1 skips the value check, for cases that only test the name.
    int id; // value checked, -1 for none
    double expected;
    const char* name; // expected name, nullptr for the constructed one
};

TEST_F(ProgramFileTest, ReaderCases)
{
    // One character short of a piece, so the reader hands the following "Pan = 0.25;" on as a
    // piece of its own, which is then read as a line.
    const std::string longPiece(kLinePieceSize - 1, 'x');
    const ReadCase cases[] = {
        {"first line names whatever its key", "Volume = 0.5;\n", Param::kVolume, 0.705, "0.5"},
        {"first line not a value line", "Volume = 0.5\nGate = 0.25;\n", Param::kGate, 0.25, nullptr},
        {"first line without blanks", "Volume=0.5;\n", Param::kVolume, 0.705, ".5"},
        {"key of one character", "N = x;\nGate = 0.25;\n", Param::kGate, 0.25, nullptr},
        {"name of 40 characters", "Name = 0123456789012345678901234567890123456789;\n", -1, 0,
         "01234567890123456789012345678901"},
        {"name up to its semicolon", "Name = a;b;\n", -1, 0, "a"},
        {"no blanks around =", "Name = x;\nGate=0.5;\n", Param::kGate, 0.0, "x"},
        {"with blanks", "Name = x;\nGate = 0.5;\n", Param::kGate, 0.5, "x"},
        {"above range", "Name = x;\nGate = 7;\n", Param::kGate, 1.0, "x"},
        {"below range", "Name = x;\nGate = -3;\n", Param::kGate, 0.0, "x"},
        {"no number", "Name = x;\nGate = abc;\n", Param::kGate, 0.0, "x"},
        {"leading number", "Name = x;\nGate = 0.25abc;\n", Param::kGate, 0.25, "x"},
        {"nan", "Name = x;\nVolume = nan;\n", Param::kVolume, 0.0, "x"},
        {"infinity", "Name = x;\nGate = inf;\n", Param::kGate, 1.0, "x"},
        {"empty value", "Name = x;\nVolume = ;\n", Param::kVolume, 0.705, "x"},
        {"distortion type by name", "Name = x;\nDistortionType = Compressor;\n", Param::kDistortionType, 1.0 / 41.0,
         "x"},
        {"distortion type old name", "Name = x;\nDistortionType = Fuzz-Drive;\n", Param::kDistortionType, 19.0 / 41.0,
         "x"},
        {"distortion type as a number", "Name = x;\nDistortionType = 0.5;\n", Param::kDistortionType, 0.0, "x"},
        {"filter type by name", "Name = x;\nFilterMode2 = RBJ HighPass;\n", Param::kFilterMode2, 1.0 / 9.0, "x"},
        {"filter type by short name", "Name = x;\nFilterMode1 = RBJ-BP;\n", Param::kFilterMode1, 2.0 / 9.0, "x"},
        {"filter type as a number", "Name = x;\nFilterMode1 = 0.5;\n", Param::kFilterMode1, 0.0, "x"},
        {"reserved key ignored", "Name = x;\nReserved_00 = 1;\n", Param::kFirstReserved, 0.0, "x"},
        {"key with a trailing blank", "Name = x;\nGate  = 0.5;\n", Param::kGate, 0.0, "x"},
        {"last occurrence wins", "Name = x;\nGate = 0.5;\nGate = 0.75;\n", Param::kGate, 0.75, "x"},
        {"CRLF line ends", "Name = crlf;\r\nGate = 0.5;\r\nVolume = 0.25;\r\n", Param::kVolume, 0.25, "crlf"},
        {"line over 256 KiB skipped", "Name = x;\nGate = 0.5" + std::string(300000, ' ') + ";\nVolume = 0.25;\n",
         Param::kGate, 0.0, "x"},
        {"a long line comes in pieces", "Name = x;\n" + longPiece + "Pan = 0.25;\n", Param::kPan, 0.25, "x"},
        {"no final line break", "Name = x;\nPan = 0.75;", Param::kPan, 0.75, "x"},
    };
    // SCOPED_TRACE labels each failure with the case's description.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SkarnFxProgram p = Load(c.text);
        if (c.id >= 0) {
            EXPECT_EQ(p.ValueOf(c.id), c.expected);
        }
        // A case without an expected name must keep the constructed program's name.
        EXPECT_EQ(p.name, c.name ? c.name : "Basic Distortion");
    }
}

TEST_F(ProgramFileTest, NameLineOnlyKeepsTheConstructedValues)
{
    std::string curve;
    const SkarnFxProgram p = Load("Name = X;\n", &curve);
    EXPECT_EQ(p.name, "X");
    // A name-only file leaves every value as constructed, so quantization stays 0 instead of its
    // table default 1.0.
    EXPECT_TRUE(p.values.SameValues(SkarnFxProgram().values));
    EXPECT_EQ(p.ValueOf(Param::kQuantization), 0.0);
    EXPECT_EQ(p.ValueOf(Param::kVolume), 0.705);
    EXPECT_EQ(curve, "");
}

TEST_F(ProgramFileTest, CurveLineIsHandedBackAsText)
{
    struct Case {
        int count;
        bool accepted;
    } cases[] = {{511, false}, {512, true}, {513, true}};
    for (const Case& c : cases) {
        std::string curve;
        Load("Name = c;\nDistortionCurveData = " + CurveOfCount(c.count) + ";\n", &curve);
        EXPECT_EQ(curve, CurveOfCount(c.count));
        double points[512];
        EXPECT_EQ(ParseCurveText(curve.data(), curve.size(), points), c.accepted) << c.count;
    }
    std::string withNan = CurveOfCount(512);
    // Replaces the first entry with "nan", which ParseCurveText must reject.
    withNan.replace(0, withNan.find(','), "nan");
    std::string curve;
    Load("Name = c;\nDistortionCurveData = " + withNan + ";\n", &curve);
    double points[512];
    EXPECT_FALSE(ParseCurveText(curve.data(), curve.size(), points));

    // On the first line the curve key is only a name.
    const SkarnFxProgram p = Load("DistortionCurveData = 1,2;\n", &curve);
    EXPECT_EQ(curve, "");
    EXPECT_EQ(p.name, "1,2");
}

TEST_F(ProgramFileTest, FailedReadsChangeNothing)
{
    // The paths below are empty, missing, a folder and a FIFO; each read must fail and leave name
    // and curve as set.
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    for (const std::string& path : {std::string(), PathOf("missing.txt"), folder.Path(), PathOf("fifo")}) {
        SkarnFxProgram p;
        p.name = "kept";
        std::string curve = "kept";
        EXPECT_FALSE(p.ReadFile(path, curve)) << path;
        EXPECT_EQ(p.name, "kept");
        EXPECT_EQ(curve, "kept");
        // The free function must fail on the same paths as the member.
        EXPECT_FALSE(ReadProgramFile(path, p, curve));
    }
}

TEST_F(ProgramFileTest, EveryTypeRoundTrips)
{
    const std::string path = PathOf("types.txt");
    const ConfigurationSection config;
    for (int type = 0; type < kDistortionTypeCount; ++type) {
        SkarnFxProgram out;
        // Distortion types step through 0 to 40 over 41, while filter modes use (type % 10) / 9,
        // e.g. type 23 gives 3/9 and 6/9. Exact equality holds because all three are written by
        // name.
        out.SetValue(Param::kDistortionType, type / 41.0);
        out.SetValue(Param::kFilterMode1, (type % 10) / 9.0);
        out.SetValue(Param::kFilterMode2, (9 - type % 10) / 9.0);
        ASSERT_TRUE(WriteProgramFile(path, out, "", config));
        SkarnFxProgram in;
        std::string curve;
        ASSERT_TRUE(ReadProgramFile(path, in, curve));
        EXPECT_EQ(in.ValueOf(Param::kDistortionType), type / 41.0) << type;
        EXPECT_EQ(in.ValueOf(Param::kFilterMode1), (type % 10) / 9.0) << type;
        EXPECT_EQ(in.ValueOf(Param::kFilterMode2), (9 - type % 10) / 9.0) << type;
    }
}

// Every factory program comes back with its types and six significant digits.
void ExpectFactoryRoundTrip(const std::string& path)
{
    const ConfigurationSection config;
    // Names come back cut to 32 characters. Numeric values come back as FormatG then ParseDouble
    // of the original, which is the writer's own rounding.
    for (const SkarnFxProgram& out : BuildFactoryPrograms()) {
        ASSERT_TRUE(WriteProgramFile(path, out, IdentityCurveText(), config));
        SkarnFxProgram in;
        std::string curve;
        ASSERT_TRUE(ReadProgramFile(path, in, curve));
        EXPECT_EQ(in.name, out.name.substr(0, 32));
        EXPECT_EQ(curve, IdentityCurveText());
        for (int id = 0; id < kParameterCount; ++id) {
            const bool byName = id == Param::kFilterMode1 || id == Param::kFilterMode2 || id == Param::kDistortionType;
            const double expected = byName ? out.ValueOf(id) : ParseDouble(FormatG(out.ValueOf(id)).c_str());
            EXPECT_EQ(in.ValueOf(id), expected) << out.name << " " << id;
        }
    }
}

TEST_F(ProgramFileTest, FactoryProgramsRoundTrip)
{
    ExpectFactoryRoundTrip(PathOf("factory.txt"));
}

// Sets a decimal-comma locale for its lifetime when one is installed.
class CommaLocale {
public:
    // setlocale returns a string the next call may overwrite, so the current locale name is copied
    // before trying others.
    CommaLocale() : before_(std::setlocale(LC_ALL, nullptr))
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            // A locale counts only if it is installed and really uses a comma as its decimal
            // point.
            if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                active_ = true;
                return;
            }
        }
        // If no candidate works, the original locale is restored and active() stays false.
        std::setlocale(LC_ALL, before_.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    bool active() const { return active_; }

private:
    std::string before_;
    bool active_ = false;
};

TEST_F(ProgramFileTest, DecimalCommaLocaleChangesNothing)
{
    CommaLocale comma;
    // Without such a locale the test is skipped rather than passed on the default locale.
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_EQ(ProgramFileText(GoldenProgram(), IdentityCurveText(), ConfigurationSection()),
              ReadFileText(DataFile("golden_program.txt")));
    ExpectFactoryRoundTrip(PathOf("comma.txt"));
}

TEST_F(ProgramFileTest, NamesWithLineBreaksStayOnTheirLine)
{
    SkarnFxProgram out;
    out.name = "two\nlines\r\tand\x7f";
    out.SetValue(Param::kGate, 0.5);
    const std::string path = PathOf("name.txt");
    ASSERT_TRUE(WriteProgramFile(path, out, "", ConfigurationSection()));
    SkarnFxProgram in;
    std::string curve;
    ASSERT_TRUE(in.ReadFile(path, curve));
    // Each line break, tab or DEL becomes a blank, so "two\nlines\r\tand\x7f" reads back as "two
    // lines  and ", and the gate line after it is unaffected.
    EXPECT_EQ(in.name, "two lines  and ");
    EXPECT_EQ(in.ValueOf(Param::kGate), 0.5);
}

TEST_F(ProgramFileTest, NonFiniteValuesAreWrittenAsZero)
{
    SkarnFxProgram out;
    *out.values.ValueAddress(Param::kFilterInputDrive) = std::nan("");
    *out.values.ValueAddress(Param::kDistortionType) = std::nan("");
    // A NaN number is written as 0, and a NaN distortion type as the name "Linear".
    const std::string text = out.FileText("");
    EXPECT_NE(text.find("\nFilterInputDrive = 0;\n"), std::string::npos);
    EXPECT_NE(text.find("\nDistortionType = Linear;\n"), std::string::npos);
}

TEST_F(ProgramFileTest, SavingTwiceLeavesOneSection)
{
    const std::string path = PathOf("twice.txt");
    ConfigurationSection config;
    ASSERT_TRUE(WriteProgramFile(path, SkarnFxProgram(), "", config));
    config.SetScopeZoom(250);
    ASSERT_TRUE(WriteProgramFile(path, SkarnFxProgram(), "", config));
    const std::string text = ReadFileText(path);
    // find equal to rfind means the section header is not repeated; the next check proves it is
    // present and carries the second save's zoom.
    EXPECT_EQ(text.find("[Velmaro_Config]"), text.rfind("[Velmaro_Config]"));
    EXPECT_NE(text.find("UiConfig.ScopeZoom = 250;\n"), std::string::npos);
}

TEST_F(ProgramFileTest, FailedSaveKeepsTheOldFile)
{
    // Empty paths make both writers fail.
    EXPECT_FALSE(WriteProgramFile("", SkarnFxProgram(), "", ConfigurationSection()));
    EXPECT_FALSE(SkarnFxProgram().WriteFile("", ""));
    EXPECT_FALSE(WriteProgramFile(PathOf("no/such/folder.txt"), SkarnFxProgram(), "", ConfigurationSection()));

    // A target that is a folder is not replaced.
    fs::create_directory(PathOf("folder"));
    EXPECT_FALSE(WriteProgramFile(PathOf("folder"), SkarnFxProgram(), "", ConfigurationSection()));
    EXPECT_TRUE(fs::is_directory(PathOf("folder")));

    // A write that fails half-way (file size limit) leaves the old content.
    const std::string path = PathOf("old.txt");
    WriteFileText(path, "old content");
    // A 1000-byte file size limit makes the write fail part-way. The old file must stay intact and
    // no extra file may remain.
    EXPECT_FALSE(WithFileSizeLimit(
        1000, [&] { return WriteProgramFile(path, SkarnFxProgram(), IdentityCurveText(), ConfigurationSection()); }));
    EXPECT_EQ(ReadFileText(path), "old content");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path())) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST(ProgramFileLines, PiecesAndLineEnds)
{
    std::vector<std::string> lines;
    const std::string longLine(kLinePieceSize + 10, 'y');
    // CR before LF is dropped and empty lines are kept. A line longer than a piece arrives as
    // kLinePieceSize - 1 characters plus the remaining 11, and a last line without a break is
    // still delivered.
    ForEachTextLine("a\r\nb\n\n" + longLine + "\nc", [&](std::string_view l) { lines.emplace_back(l); });
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], "b");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].size(), kLinePieceSize - 1);
    EXPECT_EQ(lines[4].size(), 11u);
    EXPECT_EQ(lines[5], "c");
    // SingleLineText turns line breaks, tabs and control characters into blanks, so "a\nb\tc\x01"
    // gives "a b c ".
    EXPECT_EQ(SingleLineText("a\nb\tc\x01"), "a b c ");
}

} // namespace
} // namespace Morvane
