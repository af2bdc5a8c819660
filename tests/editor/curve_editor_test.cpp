/*
 * Tests the curve editor control on its own, against a fake editor that records applied drawings,
 * chosen actions, imports and exports. A 128-column draw area and a signal preview are built over
 * shared previews. They are partnered so that an edit on the area marks the preview for redraw.
 * Clicks and drags write negated curve values into columns and set a change flag. A redraw hands
 * the edit to the editor only while the fake editor is not processing. Further tests cover trace
 * order and clamping of extreme values, hover marks, and the context menu routing actions and CSV
 * file dialogs to the fake editor. The action names and the restore button are checked last.
 */
#include "CustomControlsFixture.h"

#include "editor/Bitmaps.h"
#include "editor/curve/CurveActionName.h"
#include "editor/curve/CurvePreviews.h"
#include "editor/curve/IMvDistortionCurveEditor.h"
#include "editor/curve/IMvRestoreCurveButton.h"

#include <cmath>
#include <limits>

using namespace Morvane;
using namespace Morvane::Testing;

namespace {

class CurveEditorTest : public CustomControlsFixture {
protected:
    CurveEditorTest()
    {
        // Each control takes two previews, one per trace: the area uses the curve and shaper
        // previews, the signal display uses their signal counterparts.
        drawArea = new IMvDistortionCurveEditor(&editor, &previews.curve, &previews.shaper, 128, 227,
                                                LoadBitmap(graphics, Bitmaps::kCurveDisplay));
        signalPreview = new IMvDistortionCurveEditor(&editor, &previews.curveSignal, &previews.shaperSignal, 120, 45,
                                                     LoadBitmap(graphics, Bitmaps::kPreviewDisplay));
        // The partner link is one way: edits on the draw area mark the signal preview dirty.
        drawArea->SetPartner(signalPreview);
        signalPreview->SetHoverMarksEnabled(false);
        graphics.AddControl(drawArea);
        graphics.AddControl(signalPreview);
    }

    // Surface position of column c at curve value v of the draw area.
    int ColumnX(int c) const { return drawArea->InnerRect().L + c; }
    int RowFor(double screenValue) const
    {
        const IRect& r = drawArea->InnerRect();
        // Screen value s lands on row T + (s/2 + 0.5)·H, so s = 0 is the middle row and -1 the
        // top; screen values are negated curve values.
        return r.T + static_cast<int>((screenValue / 2.0 + 0.5) * r.H());
    }
    void ChooseFromMenu(IMvDistortionCurveEditor* control, const std::vector<int>& path)
    {
        // The right-click lands 20 pixels inside the control's corner; an empty path chooses
        // nothing.
        OpenAndChoose([&] { driver.Click(control->Rect().L + 20, control->Rect().T + 20, IMouseMod::Right()); }, path);
    }

    FakeCurveEditor editor;
    CurvePreviews previews;
    IMvDistortionCurveEditor* drawArea = nullptr;
    IMvDistortionCurveEditor* signalPreview = nullptr;
};

TEST_F(CurveEditorTest, InnerRectangleAndColumnsFollowThePointCount)
{
    struct Case {
        IMvDistortionCurveEditor* control;
        IRect rect;
        IRect inner;
        int columns;
    };
    // The draw area's inner rectangle sits 6 pixels in on every side and is 128 wide; the
    // preview's sits 5 in and is 121 wide. In both, the column count equals the inner width.
    const Case cases[] = {
        {drawArea, IRect(227, 266, 367, 406), IRect(233, 272, 361, 400), 128},
        {signalPreview, IRect(45, 266, 176, 313), IRect(50, 271, 171, 308), 121},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.control->Rect(), c.rect);
        EXPECT_EQ(c.control->InnerRect(), c.inner);
        EXPECT_EQ(c.control->ColumnCount(), c.columns);
        // A new instance holds the identity line, negated into screen orientation.
        for (int i = 0; i < c.columns; ++i) ASSERT_DOUBLE_EQ(c.control->Column(i), 1.0 - 2.0 * i / c.columns) << i;
    }
}

TEST_F(CurveEditorTest, ClickSetsTheColumnUnderTheMouse)
{
    struct Case {
        int x, y;
        int column; // -1: no column changes
        double value;
    };
    const IRect& in = drawArea->InnerRect();
    // The screen value for row y is 2·(y - T)/H - 1. The outer top edge, 6 rows above the inner
    // one, gives 2·(-6)/128 - 1 = -1.09375.
    const Case cases[] = {
        {in.L, in.T, 0, -1.0}, // inner top edge: curve value +1
        {in.L + 64, in.T + 64, 64, 0.0},
        {in.L + 127, in.B - 1, 127, 2.0 * 127 / 128 - 1.0},
        {in.L + 10, drawArea->Rect().T, 10, -1.09375}, // the margin above: beyond -1, not clamped
        {drawArea->Rect().L, in.T + 30, -1, 0.0},      // the margin left of the columns
    };
    for (const Case& c : cases) {
        std::vector<double> before(128);
        drawArea->CopyColumns(before.data(), 128);
        // Clears the change flag so each click is judged on its own.
        drawArea->TakeChanged();
        driver.Click(c.x, c.y);
        EXPECT_TRUE(drawArea->Changed()) << c.x << "," << c.y;
        for (int i = 0; i < 128; ++i) {
            // Only the case's column may move. A click in the left margin changes no column yet
            // must still set the flag.
            const double expected = i == c.column ? c.value : before[static_cast<std::size_t>(i)];
            ASSERT_DOUBLE_EQ(drawArea->Column(i), expected) << "column " << i << " after " << c.x << "," << c.y;
        }
    }
}

TEST_F(CurveEditorTest, RightButtonDrawsNothing)
{
    // Mode 1 is set first: opening the menu with a right-click must keep it, unlike a left press.
    drawArea->SetTraceMode(1);
    ChooseFromMenu(drawArea, {});
    EXPECT_FALSE(drawArea->Changed());
    EXPECT_EQ(drawArea->TraceMode(), 1);
    // Column 20 still holds its identity value.
    EXPECT_DOUBLE_EQ(drawArea->Column(20), 1.0 - 2.0 * 20 / 128);
}

TEST_F(CurveEditorTest, DragFillsTheColumnsAheadOfAFastMove)
{
    struct Case {
        int from, to;             // columns of the press and of the one move
        std::vector<int> written; // columns that take the value
        int blended;              // the neighbour behind the move, or -1
    };
    // A five-column move writes the target and the five columns beyond it in the direction of
    // travel, clipped at 127 and, going left, stopping at column 1. The column just behind the
    // target is blended.
    const Case cases[] = {
        {5, 10, {10, 11, 12, 13, 14, 15}, 9},
        {120, 125, {125, 126, 127}, 124},
        {8, 3, {1, 2, 3}, 4},   // column 0 is never filled by the move
        {40, 41, {40 + 1}, 40}, // a step of one pixel blends both neighbours
    };
    for (const Case& c : cases) {
        // Start from a flat line at 0.5 so the blends are visible.
        for (int i = 0; i < 128; ++i) drawArea->SetColumn(i, 0.5);
        // The middle row is screen value 0, so written columns become 0.0.
        const int y = RowFor(0.0);
        driver.MoveTo(ColumnX(c.from), y);
        driver.Press(ColumnX(c.from), y);
        // Resetting again after the press leaves only the move's writes differing from 0.5.
        for (int i = 0; i < 128; ++i) drawArea->SetColumn(i, 0.5);
        driver.MoveTo(ColumnX(c.to), y, IMouseMod::Left());
        driver.Release(ColumnX(c.to), y);
        for (int i = 0; i < 128; ++i) {
            const bool written = std::find(c.written.begin(), c.written.end(), i) != c.written.end();
            double expected = written ? 0.0 : 0.5;
            if (i == c.blended) expected = 0.3 * 0.5; // 0.7 v + 0.3 old with v = 0
            if (c.to - c.from == 1 && i == c.to + 1) expected = 0.3 * 0.5;
            EXPECT_NEAR(drawArea->Column(i), expected, 1e-12)
                << "column " << i << " in drag " << c.from << "->" << c.to;
        }
    }
}

TEST_F(CurveEditorTest, DragOutsideTheColumnsOrWithoutTheLeftButtonStillMarksAChange)
{
    // Press and move stay inside the margin, above and left of any column.
    const IRect& r = drawArea->Rect();
    driver.MoveTo(r.L + 2, r.T + 2);
    driver.Press(r.L + 2, r.T + 2);
    drawArea->TakeChanged();
    driver.MoveTo(r.L + 3, r.T + 3, IMouseMod::Left());
    EXPECT_TRUE(drawArea->Changed());
    driver.Release(r.L + 3, r.T + 3);
    // Column 0 keeps its identity value 1.0, so nothing was written.
    EXPECT_DOUBLE_EQ(drawArea->Column(0), 1.0);
}

TEST_F(CurveEditorTest, RenderAppliesTheDrawnColumnsOnlyWhileNothingProcesses)
{
    graphics.Redraw();
    // Counting starts after a first redraw has settled.
    editor.applied = 0;
    driver.Click(ColumnX(30), RowFor(0.2));
    // While processing, the redraw leaves the edit pending; TakeChanged then reads the flag and
    // clears it.
    editor.processing = true;
    graphics.Redraw();
    EXPECT_EQ(editor.applied, 0);
    EXPECT_TRUE(drawArea->Changed()) << "left for the audio thread";
    EXPECT_TRUE(drawArea->TakeChanged());

    editor.processing = false;
    driver.Click(ColumnX(31), RowFor(0.2));
    // With processing off, the redraw applies the edit and clears the flag. A second redraw with
    // no new edit applies nothing.
    graphics.Redraw();
    EXPECT_EQ(editor.applied, 1);
    EXPECT_FALSE(drawArea->Changed());
    graphics.Redraw();
    EXPECT_EQ(editor.applied, 1) << "applied once per edit";
}

TEST_F(CurveEditorTest, MouseDownResetsTheTraceModeAndDragKeepsIt)
{
    drawArea->SetTraceMode(1);
    driver.MoveTo(ColumnX(3), RowFor(0.0));
    driver.Press(ColumnX(3), RowFor(0.0));
    EXPECT_EQ(drawArea->TraceMode(), 0);
    drawArea->SetTraceMode(1);
    driver.MoveTo(ColumnX(4), RowFor(0.0), IMouseMod::Left());
    EXPECT_EQ(drawArea->TraceMode(), 1);
    driver.Release(ColumnX(4), RowFor(0.0));
}

TEST_F(CurveEditorTest, EditingMarksThePartnerForRedraw)
{
    graphics.Redraw();
    // Clears the partner's dirty flag so only the click can set it.
    signalPreview->TakeDirty();
    driver.Click(ColumnX(3), RowFor(0.0));
    EXPECT_TRUE(signalPreview->IsDirty());
}

// A bright pixel lies on a trace: the bright grey peaks in the middle of it.
bool Bright(std::uint32_t p)
{
    // Only the red and green bytes are tested.
    return ((p >> 16) & 255u) > 200 && ((p >> 8) & 255u) > 200;
}

TEST_F(CurveEditorTest, TracesAreDrawnAtTheirValuesBrightInFront)
{
    previews.curve.Fill(0.5);
    previews.shaper.Fill(-0.5);
    graphics.Redraw();
    const IRect& in = drawArea->InnerRect();
    const int x = in.L + 64;
    // +0.5 sits 32 rows above row 64, the middle of the 128-row area.
    EXPECT_TRUE(Bright(graphics.PixelAt(x, in.T + 64 - 32))) << "trace A bright at +0.5";
    EXPECT_FALSE(Bright(graphics.PixelAt(x, in.T + 64 + 32))) << "trace B dark at -0.5";

    drawArea->SetTraceMode(1);
    // Marking the area dirty forces it to redraw in the new mode.
    drawArea->MarkDirty(false);
    graphics.Redraw();
    EXPECT_FALSE(Bright(graphics.PixelAt(x, in.T + 64 - 32)));
    EXPECT_TRUE(Bright(graphics.PixelAt(x, in.T + 64 + 32))) << "trace B in front in mode 1";
}

TEST_F(CurveEditorTest, HugeAndNonFiniteValuesDrawInsideTheDisplay)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {1e300, -1e300, inf, -inf, std::nan(""), 7.0, -7.0};
    double points[128];
    // Cycles the seven values over the 128 points, so point i takes values[i % 7].
    for (int i = 0; i < 128; ++i) points[i] = values[i % 7];
    const IRect& r = drawArea->Rect();
    graphics.Redraw();
    // Snapshot of a 40-pixel band around the control, taken before the extremes are stored; only
    // pixels outside the control's rectangle are compared afterwards.
    std::vector<std::uint32_t> around;
    for (int y = r.T - 40; y < r.B + 40; ++y)
        for (int x = r.L - 40; x < r.R + 40; ++x) around.push_back(graphics.PixelAt(x, y));
    previews.curve.Store(points);
    previews.shaper.Store(points);
    drawArea->MarkDirty(false);
    graphics.Redraw();
    std::size_t k = 0;
    for (int y = r.T - 40; y < r.B + 40; ++y)
        for (int x = r.L - 40; x < r.R + 40; ++x, ++k)
            if (!r.Contains(x, y)) {
                ASSERT_EQ(graphics.PixelAt(x, y), around[k]) << x << "," << y;
            }
    // The extremes sit on the display's edges: point 64 is -1e300, point 65 infinity.
    const IRect& in = drawArea->InnerRect();
    EXPECT_TRUE(Bright(graphics.PixelAt(in.L + 64, in.B)));
    EXPECT_TRUE(Bright(graphics.PixelAt(in.L + 65, in.T)));
}

TEST_F(CurveEditorTest, HoverMarksAppearAndLeaveOnTheDrawAreaOnly)
{
    const IRect& r = drawArea->Rect();
    graphics.Redraw();
    // A margin pixel, kept as the reference for the un-hovered look.
    const std::uint32_t plain = graphics.PixelAt(r.L + 2, r.T + 2);
    driver.MoveTo(r.L + 5, r.T + 5);
    EXPECT_TRUE(drawArea->Hovered());
    graphics.Redraw();
    EXPECT_NE(graphics.PixelAt(r.L + 2, r.T + 2), plain);
    // The mask drops the top byte before the colour is compared.
    EXPECT_EQ(graphics.PixelAt(r.R - 1, r.T + 2) & 0xFFFFFFu, 0x7D7D7Du) << "frame on the last column";
    // (5, 5) lies outside both controls.
    driver.MoveTo(5, 5);
    EXPECT_FALSE(drawArea->Hovered());
    graphics.Redraw();
    EXPECT_EQ(graphics.PixelAt(r.L + 2, r.T + 2), plain);

    const IRect& p = signalPreview->Rect();
    const std::uint32_t previewPlain = graphics.PixelAt(p.L + 1, p.T + 1);
    driver.MoveTo(p.L + 3, p.T + 3);
    graphics.Redraw();
    // Hover marks are disabled on the preview, so its margin pixel stays as it was.
    EXPECT_EQ(graphics.PixelAt(p.L + 1, p.T + 1), previewPlain);
}

TEST_F(CurveEditorTest, ContextMenuListsTheCurveActionsAndTheCsvCommands)
{
    const IPopupMenu& menu = drawArea->ContextMenu();
    // Eight actions, a separator at 8, then import at 9 and export at 10.
    ASSERT_EQ(menu.NItems(), 11);
    for (int k = 0; k < 8; ++k) EXPECT_STREQ(menu.ItemText(k), CurveActionName(k));
    EXPECT_TRUE(menu.GetItem(8)->IsSeparator());
    EXPECT_STREQ(menu.ItemText(9), "Import Curve from CSV");
    EXPECT_STREQ(menu.ItemText(10), "Export Curve to CSV");
    for (int k = 0; k < 11; ++k) EXPECT_FALSE(menu.GetItem(k)->Checked());
}

TEST_F(CurveEditorTest, EveryCurveActionRunsFromEitherDisplay)
{
    for (IMvDistortionCurveEditor* control : {drawArea, signalPreview}) {
        editor.actions.clear();
        // Each display passes every chosen action to the fake editor, in menu order.
        for (int k = 0; k < 8; ++k) ChooseFromMenu(control, {k});
        EXPECT_EQ(editor.actions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    }
    editor.actions.clear();
    ChooseFromMenu(drawArea, {8}); // the separator cannot be chosen
    ChooseFromMenu(drawArea, {});
    EXPECT_TRUE(editor.actions.empty());
    EXPECT_TRUE(editor.imports.empty());
}

TEST_F(CurveEditorTest, CsvImportAndExportGoThroughTheFileDialog)
{
    // Queued answer for the next file dialog.
    services.QueueFileChoice("/tmp/curves/in.csv");
    ChooseFromMenu(drawArea, {9});
    ASSERT_EQ(services.fileRequests.size(), 1u);
    EXPECT_EQ(services.fileRequests[0].action, EFileAction::Open);
    EXPECT_EQ(services.fileRequests[0].extensions, "csv");
    // No curve file has been used yet, so the first request suggests an empty name.
    EXPECT_EQ(services.fileRequests[0].fileName, "");
    EXPECT_EQ(editor.imports, (std::vector<std::string>{"/tmp/curves/in.csv"}));

    // The last curve file becomes the suggestion; the previous name stays when there is none.
    services.QueueFileChoice("/tmp/curves/out.csv");
    ChooseFromMenu(drawArea, {10});
    ASSERT_EQ(services.fileRequests.size(), 2u);
    EXPECT_EQ(services.fileRequests[1].action, EFileAction::Save);
    // The imported path becomes the export's suggestion.
    EXPECT_EQ(services.fileRequests[1].fileName, "/tmp/curves/in.csv");
    EXPECT_EQ(editor.exports, (std::vector<std::string>{"/tmp/curves/out.csv"}));

    // Setting the editor's last file directly changes the next suggestion, even though that dialog
    // is then cancelled.
    editor.lastCurveFile = "/home/user/last.csv";
    services.QueueFileCancel();
    ChooseFromMenu(drawArea, {9});
    ASSERT_EQ(services.fileRequests.size(), 3u);
    EXPECT_EQ(services.fileRequests[2].fileName, "/home/user/last.csv");
    EXPECT_EQ(editor.imports.size(), 1u) << "a cancelled dialog imports nothing";
    EXPECT_EQ(editor.exports.size(), 1u);
}

TEST_F(CurveEditorTest, CurveActionNames)
{
    const std::pair<int, const char*> cases[] = {
        {0, "Restore Curve"},
        {1, "Normalize Curve"},
        {2, "Smooth Curve"},
        {3, "Smooth Zero-Crossing"},
        {4, "Add Noise"},
        {5, "Quantize (16-steps)"},
        {6, "More functions in PRO version"},
        {7, "Reset (Restore Linear)"},
        {8, "No Skarn Action"},
        {9, "Undefined Skarn Curve Action"},
        {-1, "Undefined Skarn Curve Action"},
        {std::numeric_limits<int>::min(), "Undefined Skarn Curve Action"},
    };
    // Indices 0 to 8 have their own names; every other index, down to the lowest int, gets the
    // same fallback text.
    for (const auto& [k, name] : cases) EXPECT_STREQ(CurveActionName(k), name) << k;
}

TEST_F(CurveEditorTest, RestoreButtonRunsTheRestoreActionWhilePressed)
{
    auto* button = new IMvRestoreCurveButton(&editor, 177, 310, LoadBitmap(graphics, Bitmaps::kRestoreButton));
    graphics.AddControl(button);
    // The button is 48 by 20 pixels from its given position.
    EXPECT_EQ(button->Rect(), IRect(177, 310, 225, 330));
    driver.MoveTo(180, 315);
    driver.Press(180, 315);
    EXPECT_DOUBLE_EQ(button->Value(), 1.0);
    // The press alone runs action 0 once; the release only resets the button's value.
    EXPECT_EQ(editor.actions, (std::vector<int>{0}));
    driver.Release(180, 315);
    EXPECT_DOUBLE_EQ(button->Value(), 0.0);
}

} // namespace
