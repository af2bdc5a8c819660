/*
 * Tests the curve draw area inside a full plugin instance. Each drag or context-menu action on the
 * area must leave the preview chain and the audio chain holding the same curve, and that curve
 * must change the processed sound. The fixture sets parameters so that the curve alone shapes the
 * output. It also turns a curve value into a row of the inner rectangle, and rebuilds the expected
 * 512-point curve from the area's 128 columns. While the host runs, edits stay pending until the
 * next processed block or until the host stops; while it is stopped, the editor tick applies them.
 * Later tests cover queued actions, CSV export and import, and huge imported values.
 */
#include "InstanceFixture.h"

#include "dsp/Distortion.h"
#include "dsp/DistortionDataProvider.h"
#include "editor/curve/DrawnCurve.h"
#include "editor/curve/IMvDistortionCurveEditor.h"
#include "parameters/ParameterTable.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace Morvane;
using namespace Morvane::Testing;

namespace {

// Fixture on a whole instance. Its constructor leaves the drawn curve as the only shaping stage,
// so any curve change shows in ProcessSine's output.
class CurveDrawingTest : public InstanceFixture {
protected:
    CurveDrawingTest()
    {
        // Full drive, fully wet, no output limiter: the curve shapes all of
        // the output.
        fx->SetParameterFromEditor(Param::kDistortionOnOff, 1.0);
        fx->SetParameterFromEditor(Param::kDistortion, 1.0);
        fx->SetParameterFromEditor(Param::kDryWet, 1.0);
        fx->SetParameterFromEditor(Param::kLimiterMode, 0.0);
        fx->ShowPluginTab();
    }

    IMvDistortionCurveEditor& DrawArea() const { return *Controls().CurveDrawArea; }
    // A horizontal stroke across the whole draw area at a curve value.
    void DrawFlatLine(double curveValue)
    {
        const IRect& in = DrawArea().InnerRect();
        // Curve value v maps to row T + round((0.5 - v/2)·H). On the 128-row inner area, v = 0.25
        // gives T + 48 and v = -0.5 gives T + 96, so +1 is the top edge and -1 the bottom.
        const int y = in.T + static_cast<int>(std::lround((0.5 - curveValue / 2.0) * in.H()));
        driver.Drag(in.L, y, in.R - 1, y, in.W());
    }
    std::vector<double> ExpectedCurve() const
    {
        std::vector<double> columns(128), curve(512);
        // Point 4·i is compared with column i elsewhere in these tests, so each of the 128 columns
        // spreads over four of the 512 curve points.
        DrawArea().CopyColumns(columns.data(), 128);
        CurveFromColumns(columns.data(), 128, curve.data(), 512);
        return curve;
    }
    void ChooseFromCurveMenu(int item)
    {
        const IRect& r = DrawArea().Rect();
        // A right-click 30 pixels inside the control's corner opens its context menu. The item is
        // a top-level index, and the tick lets the editor act on the choice.
        driver.Click(r.L + 30, r.T + 30, IMouseMod::Right());
        ASSERT_TRUE(driver.ChooseMenuItem({item}));
        driver.Tick();
    }
};

TEST_F(CurveDrawingTest, ADragChangesBothChainsAndTheSound)
{
    // The first block's output is dropped; the second, taken with the default curve, is the
    // baseline.
    ProcessSine(220.0);
    const std::vector<double> before = ProcessSine(220.0);
    DrawFlatLine(0.25);
    driver.Tick();
    // With the host stopped, the editor tick applies the drawing at once, so preview, audio and
    // the rebuilt curve already agree.
    const std::vector<double> preview = PreviewCurve();
    ASSERT_EQ(preview.size(), 512u);
    EXPECT_EQ(preview, AudioCurve());
    EXPECT_EQ(preview, ExpectedCurve());
    // Point 256 lies in column 64, the middle of the 128 columns.
    EXPECT_NEAR(preview[256], 0.25, 1e-9);
    // The preview follows: the bright curve trace crosses the middle column at 0.25.
    const IRect& in = DrawArea().InnerRect();
    // Row T + 48 is where DrawFlatLine put 0.25; only the red byte of the pixel is tested.
    const std::uint32_t p = graphics.PixelAt(in.L + 64, in.T + 64 - 16);
    EXPECT_GT((p >> 16) & 255u, 200u);
    const std::vector<double> after = ProcessSine(220.0);
    double difference = 0.0;
    // Largest per-sample change over the 512 samples.
    for (int i = 0; i < 512; ++i) difference = std::max(difference, std::fabs(after[i] - before[i]));
    EXPECT_GT(difference, 0.05) << "the drawn curve shapes the output";
}

TEST_F(CurveDrawingTest, WhileProcessingTheAudioThreadAppliesTheDrawingAtTheBlocksEnd)
{
    // While running, the editor only marks the area changed and leaves the curve untouched until
    // audio processes.
    SetRunning(true);
    ProcessSine(220.0);
    const std::vector<double> original = PreviewCurve();
    DrawFlatLine(-0.5);
    driver.Tick();
    EXPECT_EQ(PreviewCurve(), original) << "the editor leaves it to the audio thread";
    EXPECT_TRUE(DrawArea().Changed());
    // One processed block consumes the change flag and applies the drawing to both chains.
    ProcessSine(220.0);
    EXPECT_FALSE(DrawArea().Changed());
    EXPECT_EQ(PreviewCurve(), ExpectedCurve());
    EXPECT_EQ(AudioCurve(), ExpectedCurve());

    // Drawn but not yet applied when the host stops: stopping applies it.
    DrawFlatLine(0.75);
    SetRunning(false);
    EXPECT_EQ(PreviewCurve(), ExpectedCurve());
    EXPECT_NEAR(PreviewCurve()[100], 0.75, 1e-2);
}

TEST_F(CurveDrawingTest, StrokesDrawnWhileAudioRunsAreNeverLost)
{
    SetRunning(true);
    std::atomic<bool> stop{false};
    // Audio blocks loop on a second thread while the main thread draws, so strokes can land
    // between blocks or during them.
    std::thread audio([&] {
        while (!stop.load()) ProcessSine(110.0);
    });
    for (int stroke = 0; stroke < 60; ++stroke) {
        // Sixty strokes rise from -0.9 to -0.9 + 0.03·59 = 0.87, each followed by an editor tick.
        DrawFlatLine(-0.9 + 0.03 * stroke);
        driver.Tick();
    }
    stop = true;
    audio.join();
    // One more block after the thread stops applies any stroke still pending.
    ProcessSine(110.0);
    EXPECT_EQ(PreviewCurve(), ExpectedCurve());
    EXPECT_EQ(AudioCurve(), ExpectedCurve());
    // 1/64 is one row: a curve span of 2 spread over 128 rows.
    EXPECT_NEAR(PreviewCurve()[256], -0.9 + 0.03 * 59, 1.0 / 64) << "the last stroke, to the pixel";
}

// What an action does to a curve, on a distortion unit of its own.
std::vector<double> ActionOn(const std::vector<double>& start, int action, int type)
{
    // A standalone unit with its own data provider gives a reference result that shares no state
    // with the instance under test. The type goes in as index / 41.
    DistortionDataProvider bank;
    Distortion unit(&bank);
    unit.Init();
    unit.SetType(type / 41.0);
    // The start curve overwrites the unit's current curve before the action runs; the first 512
    // points come back.
    std::copy(start.begin(), start.end(), unit.currentCurve->points.data);
    unit.ApplyCurveAction(action);
    return std::vector<double>(unit.currentCurve->points.data, unit.currentCurve->points.data + 512);
}

TEST_F(CurveDrawingTest, EveryCurveActionFromTheMenuRunsOnBothChains)
{
    // Type 19 in the same normalized form that ActionOn receives, so both sides compute with the
    // same type.
    fx->SetParameterFromEditor(Param::kDistortionType, 19 / 41.0);
    for (int action = 0; action < 8; ++action) {
        // A wavy drawing to start from.
        const IRect& in = DrawArea().InnerRect();
        // Two drags draw a V: down to near the bottom by column 60, then up across the remaining
        // columns.
        driver.Drag(in.L, in.T + 20, in.L + 60, in.B - 20, 60);
        driver.Drag(in.L + 60, in.B - 20, in.R - 1, in.T + 40, 60);
        driver.Tick();
        const std::vector<double> start = PreviewCurve();
        // Trace mode is set to 1 before the menu; choosing an action must put it back to 0.
        DrawArea().SetTraceMode(1);
        ChooseFromCurveMenu(action);
        const std::vector<double> result = PreviewCurve();
        EXPECT_EQ(result, AudioCurve()) << "action " << action;
        // Adding noise is random, so only a change is checked; every other action must match the
        // standalone reference within 1e-12.
        if (action == Distortion::kAddNoise) {
            EXPECT_NE(result, start);
        } else {
            const std::vector<double> expected = ActionOn(start, action, 19);
            for (int j = 0; j < 512; ++j)
                ASSERT_NEAR(result[j], expected[j], 1e-12) << "action " << action << " point " << j;
        }
        // The columns show the new curve, the curve in front.
        for (int i = 0; i < 128; ++i) ASSERT_DOUBLE_EQ(DrawArea().Column(i), -result[4 * i]) << action;
        EXPECT_EQ(DrawArea().TraceMode(), 0);
    }
}

TEST_F(CurveDrawingTest, WhileProcessingOnlyTheLastActionBeforeABlockRuns)
{
    fx->SetParameterFromEditor(Param::kDistortionType, 19 / 41.0);
    DrawFlatLine(0.3);
    driver.Tick();
    SetRunning(true);
    const std::vector<double> start = PreviewCurve();
    // Both actions are chosen while running and before any block. After one block only the
    // quantize result, applied to the start curve, may show.
    ChooseFromCurveMenu(Distortion::kResetIdentity);
    ChooseFromCurveMenu(Distortion::kQuantize16);
    EXPECT_EQ(PreviewCurve(), start) << "left for the audio thread";
    ProcessSine(220.0);
    EXPECT_EQ(PreviewCurve(), ActionOn(start, Distortion::kQuantize16, 19));
    EXPECT_EQ(AudioCurve(), PreviewCurve());
}

TEST_F(CurveDrawingTest, AnImportedCurveOfHugeValuesDrawsInsideTheDisplays)
{
    // mkdtemp fills in the XXXXXX in place and returns null on failure.
    char dir[] = "/tmp/skarn-huge-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/huge.csv";
    {
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        // Writes 512 comma-separated values: -1e300 at even indices and 1e300 at odd ones.
        for (int j = 0; j < 512; ++j) std::fprintf(file, "%s%s", j ? "," : "", j % 2 ? "1e300" : "-1e300");
        std::fclose(file);
    }
    graphics.Redraw();
    // Collects the pixels of a 6-pixel band around r, leaving r itself out.
    auto around = [&](const IRect& r) {
        std::vector<std::uint32_t> pixels;
        for (int y = r.T - 6; y < r.B + 6; ++y)
            for (int x = r.L - 6; x < r.R + 6; ++x)
                if (!r.Contains(x, y)) pixels.push_back(graphics.PixelAt(x, y));
        return pixels;
    };
    const IRect area = DrawArea().Rect();
    const IRect preview = Controls().CurveSignalPreview->Rect();
    // The bands are sampled before the import, so any trace spilling outside either display would
    // change them.
    const std::vector<std::uint32_t> areaBefore = around(area), previewBefore = around(preview);
    fx->ImportCurveCsv(path);
    // Point 1 is odd, so the file's 1e300 must reach the curve unclamped.
    ASSERT_EQ(PreviewCurve()[1], 1e300) << "the file's curve was taken";
    driver.Tick();
    graphics.Redraw();
    EXPECT_EQ(around(area), areaBefore);
    EXPECT_EQ(around(preview), previewBefore);
    unlink(path.c_str());
    rmdir(dir);
}

TEST_F(CurveDrawingTest, CsvExportThenImportGivesTheSameCurve)
{
    char dir[] = "/tmp/skarn-curves-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/drawn.csv";
    DrawFlatLine(0.4);
    driver.Tick();
    const std::vector<double> drawn = PreviewCurve();

    // The queued choice answers the next file dialog, so the export writes to path.
    services.QueueFileChoice(path.c_str());
    ChooseFromCurveMenu(IMvDistortionCurveEditor::kExportItem);
    // Resetting gives the later import something to restore.
    ChooseFromCurveMenu(Distortion::kResetIdentity);
    ASSERT_NE(PreviewCurve(), drawn);

    services.QueueFileCancel();
    ChooseFromCurveMenu(IMvDistortionCurveEditor::kImportItem);
    EXPECT_NE(PreviewCurve(), drawn) << "a cancelled dialog imports nothing";

    services.QueueFileChoice(path.c_str());
    ChooseFromCurveMenu(IMvDistortionCurveEditor::kImportItem);
    EXPECT_EQ(services.fileRequests.back().fileName, path) << "the last curve file is suggested";
    const std::vector<double> imported = PreviewCurve();
    ASSERT_EQ(imported.size(), drawn.size());
    // Values pass through text, so each point gets a 1e-10 tolerance, while the audio chain must
    // match the imported curve exactly.
    for (std::size_t j = 0; j < drawn.size(); ++j) EXPECT_NEAR(imported[j], drawn[j], 1e-10) << j;
    EXPECT_EQ(imported, AudioCurve());
    unlink(path.c_str());
    rmdir(dir);
}

} // namespace
