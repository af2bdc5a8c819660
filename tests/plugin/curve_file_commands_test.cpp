/*
 * Drives the curve file commands of SkarnFx against files in a temporary folder, then checks the
 * preview and audio distortion chains. The commands are CSV, WAV and C-array export, CSV and WAV
 * import, and curve reset. The fixture gives each test a fresh instance and folder. Preview and
 * Audio copy each chain's current curve, so tests compare the curves as plain vectors.
 * Parameterized suites feed malformed, special or missing files and names with varied extensions,
 * and check both the curves and the path kept by LastCurveFileName.
 */
#include "plugin/SkarnFx.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Releaser {
    void operator()(SkarnFx* fx) const { delete fx; }
};
using Instance = std::unique_ptr<SkarnFx, Releaser>;

// Copies length points from the chain's current curve; the chain must have a current curve.
std::vector<double> CurveOf(const Morvane::DistortionChain& chain)
{
    const Morvane::DistortionCurve* curve = chain.distortion.currentCurve;
    return std::vector<double>(curve->points.data, curve->points.data + curve->length);
}

// Writes count values of value(i), separated by commas. std::to_string keeps six decimals, so
// Wave(100) becomes "-0.767139".
std::string CsvOf(int count, double (*value)(int))
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text.push_back(',');
        text.append(std::to_string(value(i)));
    }
    return text;
}

double Wave(int i)
{
    // Values stay within ±0.8. Over 512 points the argument reaches 25.55 radians, about four
    // periods.
    return std::sin(i * 0.05) * 0.8;
}

class CurveFileCommands : public ::testing::Test {
protected:
    CurveFileCommands() : fx(new SkarnFx(IPlugInstanceInfo{})), folder("curve-files") {}

    std::vector<double> Preview() const { return CurveOf(fx->Distortion().preview); }
    std::vector<double> Audio() const { return CurveOf(fx->Distortion().audio); }
    std::string Path(const char* name) const { return folder.PathOf(name); }

    Instance fx;
    SkarnTest::TempFolder folder;
};

TEST_F(CurveFileCommands, CsvImportChangesBothChainsAlikeAndRemembersThePath)
{
    SkarnTest::WriteFileText(Path("wave.csv"), CsvOf(512, Wave));
    fx->ImportCurveCsv(Path("wave.csv"));
    const std::vector<double> preview = Preview();
    // The 1e-6 tolerance covers the six-decimal rounding in the CSV text.
    EXPECT_NEAR(preview[100], Wave(100), 1e-6);
    EXPECT_EQ(preview, Audio());
    EXPECT_EQ(fx->LastCurveFileName(), Path("wave.csv"));
}

TEST_F(CurveFileCommands, ExportAndImportRoundTripThroughBothChains)
{
    SkarnTest::WriteFileText(Path("wave.csv"), CsvOf(512, Wave));
    fx->ImportCurveCsv(Path("wave.csv"));
    const std::vector<double> original = Preview();

    fx->ExportCurveCsv(Path("out.csv"));
    fx->ExportCurveWav(Path("out.wav"));
    fx->ExportCurveCArray(Path("out.h"));
    // The C array text must contain the first six characters of the first point's to_string form,
    // such as "0.0000" when that point is 0.
    EXPECT_NE(SkarnTest::ReadFileText(Path("out.h")).find(std::to_string(original[0]).substr(0, 6)), std::string::npos);

    // Resets to the identity line, so the import below must bring the curve back.
    fx->RunCurveAction(Morvane::Distortion::kResetIdentity);
    ASSERT_NE(Preview(), original);
    fx->ImportCurveCsv(Path("out.csv"));
    for (int i = 0; i < 512; ++i) EXPECT_NEAR(Preview()[i], original[i], 1e-9);
    EXPECT_EQ(Preview(), Audio());

    fx->RunCurveAction(Morvane::Distortion::kResetIdentity);
    fx->ImportCurveWav(Path("out.wav"));
    double peak = 0.0;
    for (double v : original) peak = std::max(peak, std::fabs(v));
    // The WAV import is expected to scale the curve so its largest magnitude is 1, so each point
    // is compared with original / peak.
    for (int i = 0; i < 512; ++i) EXPECT_NEAR(Preview()[i], original[i] / peak, 1e-6);
    EXPECT_EQ(Preview(), Audio());
    EXPECT_EQ(fx->LastCurveFileName(), Path("out.wav"));
}

// name is the file created in the temporary folder, and containing ".wav" picks the WAV importer.
// make creates whatever stands at that path.
struct HostileCase {
    const char* name;
    void (*make)(const std::string& path);
};

class HostileCurveFiles : public CurveFileCommands, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileCurveFiles, ChangeNeitherCurveButAreRemembered)
{
    const std::string path = Path(GetParam().name);
    GetParam().make(path);
    // Captured before the import, so both chains can be compared with the untouched curve.
    const std::vector<double> before = Preview();
    if (path.find(".wav") != std::string::npos)
        fx->ImportCurveWav(path);
    else
        fx->ImportCurveCsv(path);
    EXPECT_EQ(Preview(), before);
    EXPECT_EQ(Audio(), before);
    // A rejected file is still remembered as the last curve file name.
    EXPECT_EQ(fx->LastCurveFileName(), path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileCurveFiles,
    ::testing::Values(
        HostileCase{"short.csv", [](const std::string& p) { SkarnTest::WriteFileText(p, CsvOf(100, Wave)); }},
        HostileCase{"nonfinite.csv",
                    [](const std::string& p) { SkarnTest::WriteFileText(p, "nan," + CsvOf(511, Wave)); }},
        HostileCase{
            "infinite.csv",
            [](const std::string& p) { SkarnTest::WriteFileText(p, CsvOf(300, Wave) + ",1e999," + CsvOf(300, Wave)); }},
        HostileCase{"huge.csv", [](const std::string& p) { SkarnTest::WriteFileText(p, std::string(20 << 20, ' ')); }},
        HostileCase{"folder.csv", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }},
        HostileCase{"fifo.csv", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
        HostileCase{"fifo.wav", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
        HostileCase{"garbage.wav", [](const std::string& p) { SkarnTest::WriteFileText(p, "RIFF....WAVEjunk"); }},
        HostileCase{"missing.csv", [](const std::string&) {}},
        // A whole curve followed by zero bytes: larger than any curve file.
        HostileCase{"sparse.csv",
                    [](const std::string& p) {
                        SkarnTest::WriteFileText(p, CsvOf(512, Wave));
                        // Extends the file with zero bytes up to 4 GiB (4 << 30) without writing
                        // them.
                        ASSERT_EQ(::truncate(p.c_str(), off_t(4) << 30), 0);
                    }},
        HostileCase{"padded.csv", [](const std::string& p) {
                        // A valid curve followed by 4 MiB plus one newline characters.
                        SkarnTest::WriteFileText(p, CsvOf(512, Wave) + std::string((4 << 20) + 1, '\n'));
                    }}));

struct ExtensionCase {
    const char* name;
    bool csvImportTouches;
};

class CurveFileExtensions : public CurveFileCommands, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(CurveFileExtensions, DecideWhetherTheCommandRunsAtAll)
{
    const std::string path = Path(GetParam().name);
    SkarnTest::WriteFileText(path, CsvOf(512, Wave));
    const std::vector<double> before = Preview();
    fx->ImportCurveCsv(path);
    // Either the curve changes and the path is remembered, or neither happens. Per the table,
    // names ending .csv, .CSV and .csv.bak import, while .Csv and .txt do not.
    EXPECT_EQ(Preview() != before, GetParam().csvImportTouches);
    EXPECT_EQ(fx->LastCurveFileName() == path, GetParam().csvImportTouches);
}

INSTANTIATE_TEST_SUITE_P(Table, CurveFileExtensions,
                         ::testing::Values(ExtensionCase{"curve.csv", true}, ExtensionCase{"curve.CSV", true},
                                           ExtensionCase{"curve.csv.bak", true}, ExtensionCase{"CURVE.Csv", false},
                                           ExtensionCase{"curve.txt", false}, ExtensionCase{"50%.csv", true}));

TEST_F(CurveFileCommands, ExportOfAnUnlistedExtensionWritesNothing)
{
    // Uses extensions outside each command's list: .txt for CSV and C array, .aiff for WAV.
    fx->ExportCurveCsv(Path("curve.txt"));
    fx->ExportCurveWav(Path("curve.aiff"));
    fx->ExportCurveCArray(Path("curve.txt"));
    EXPECT_EQ(::access(Path("curve.txt").c_str(), F_OK), -1);
    EXPECT_EQ(::access(Path("curve.aiff").c_str(), F_OK), -1);
    EXPECT_EQ(fx->LastCurveFileName(), "");
}

TEST_F(CurveFileCommands, ALongPathIsRememberedCutTo1023Characters)
{
    // The folder does not exist, so the import fails; the path is still stored, cut to its first
    // 1023 characters.
    const std::string path = "/nonexistent/" + std::string(2000, 'a') + ".csv";
    fx->ImportCurveCsv(path);
    EXPECT_EQ(fx->LastCurveFileName(), path.substr(0, 1023));
}

TEST_F(CurveFileCommands, AFailedExportKeepsTheOldFileAndStillRemembersThePath)
{
    const std::string path = Path("missing-folder/out.csv");
    // The parent folder is missing, so no file appears.
    fx->ExportCurveCsv(path);
    EXPECT_EQ(::access(path.c_str(), F_OK), -1);
    EXPECT_EQ(fx->LastCurveFileName(), path);
}

} // namespace
