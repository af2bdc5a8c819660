/*
 * Runs the drawn-curve display. Mouse edits write pixel columns into atomic slots and set a
 * changed flag. Render hands the drawing to the curve editor interface when the host is not
 * processing, then draws the two preview traces and the hover frame. The right-click menu lists
 * the curve actions and then CSV import and export; each choice, and each file dialog answer,
 * arrives later through a callback. MarkEdited is the one place that sets the flag and marks this
 * control and its partner for redraw.
 */
#include "editor/curve/IMvDistortionCurveEditor.h"

#include "editor/ControllerInterfaces.h"
#include "editor/curve/CurveActionName.h"
#include "editor/curve/PreviewTrace.h"
#include "platform/base/Clamp.h"
#include "platform/igraphics/IGraphics.h"

#include <cmath>

namespace Morvane {

namespace {

constexpr IColor kHoverFill(100, 175, 175, 175);
constexpr IColor kHoverFrame(255, 125, 125, 125);
constexpr double kHoverFillWeight = 0.25;
// Not pi at full precision: both traces fade towards their ends.
constexpr double kFadePi = 3.14159;

// The same inset on each side centres the n points. For example, width 300 and n = 256 give an
// inset of 22.
int InsetFor(int width, int n)
{
    return (width - n) / 2;
}

} // namespace

IMvDistortionCurveEditor::IMvDistortionCurveEditor(ISkarnCurveEditor* editor, const PreviewTrace* traceA,
                                                   const PreviewTrace* traceB, int n, int x, const IBitmap& bitmap)
    : IBitmapControl(IRect(x, kTop, x + bitmap.W, kTop + bitmap.FrameHeight()), bitmap), mEditor(editor),
      mTraceA(traceA), mTraceB(traceB), mPoints(n < 0 ? 0 : n), mInner(mRect.Inset(InsetFor(mRect.W(), mPoints))),
      mInnerWidth(mInner.W()), mHalfHeight(mInner.H() / 2), mColumnCount(mInner.W() > 0 ? mInner.W() : 0),
      mColumns(std::make_unique<std::atomic<double>[]>(static_cast<std::size_t>(mColumnCount))),
      mHoverRect(mRect.L, mRect.T, mRect.R - 1, mRect.B - 1)
{
    mHandlesMouse = true;
    // The identity curve, negated into screen orientation.
    for (int i = 0; i < mColumnCount; ++i) SetColumn(i, 1.0 - 2.0 * i / mInnerWidth);
    // The menu order, with the separator at index 8, must match kImportItem (9) and kExportItem
    // (10), which OnMenuChoice tests.
    for (int k = 0; k < kCurveActionItems; ++k) mMenu.AddItem(CurveActionName(k));
    mMenu.AddSeparator();
    mMenu.AddItem("Import Curve from CSV");
    mMenu.AddItem("Export Curve to CSV");
}

IMvDistortionCurveEditor::~IMvDistortionCurveEditor() = default;

double IMvDistortionCurveEditor::Column(int i) const
{
    // Relaxed order suffices here because each column is read as a value on its own; the changed
    // flag carries the ordering.
    return i >= 0 && i < mColumnCount ? mColumns[static_cast<std::size_t>(i)].load(std::memory_order_relaxed) : 0.0;
}

void IMvDistortionCurveEditor::SetColumn(int i, double value)
{
    if (i >= 0 && i < mColumnCount) mColumns[static_cast<std::size_t>(i)].store(value, std::memory_order_relaxed);
}

int IMvDistortionCurveEditor::CopyColumns(double* out, int count) const
{
    const int n = count < mColumnCount ? count : mColumnCount;
    for (int i = 0; i < n; ++i) out[i] = Column(i);
    // A negative count makes n negative, so the loop copies nothing and 0 is returned.
    return n < 0 ? 0 : n;
}

double IMvDistortionCurveEditor::ValueAt(int y) const
{
    const int height = mInner.B - mInner.T;
    if (height <= 0) return 0.0;
    // Maps the inner top to -1, the middle to 0 and the bottom to +1. For example, with height
    // 200, y = T + 50 gives -0.5.
    return (static_cast<double>(y - mInner.T) / height - 0.5) * 2.0;
}

void IMvDistortionCurveEditor::MarkEdited()
{
    // The release store pairs with the acquire load in Changed, so a thread that sees the flag
    // also sees the column stores made before it.
    mChanged.store(true, std::memory_order_release);
    MarkDirty(false);
    if (mPartner) mPartner->MarkDirty(false);
}

void IMvDistortionCurveEditor::HandleMouseDown(int x, int y, const IMouseMod& mod)
{
    // The right button only opens the menu and edits nothing.
    if (mod.R) {
        RunContextMenu();
        return;
    }
    // Any left press brings trace A to the front.
    SetTraceMode(0);
    const int c = ColumnAt(x);
    // Without the left button, only the changed flag and the redraw happen.
    if (c >= 0 && c < mColumnCount && mod.L) SetColumn(c, ValueAt(y));
    MarkEdited();
}

// The column under the mouse takes the value and pulls its neighbours most of
// the way; a fast move also fills the columns ahead of the mouse, so a quick
// stroke leaves no holes.
void IMvDistortionCurveEditor::HandleMouseDrag(int x, int y, int dX, int, const IMouseMod& mod)
{
    const int c = ColumnAt(x);
    if (c >= 0 && c < mColumnCount && mod.L) {
        const double v = ValueAt(y);
        SetColumn(c, v);
        // Each neighbour takes 70 % of the new value. For example, v = 1 over an old value of 0
        // gives 0.7.
        if (c > 0) SetColumn(c - 1, 0.7 * v + 0.3 * Column(c - 1));
        if (c + 1 < mColumnCount) SetColumn(c + 1, 0.3 * Column(c + 1) + 0.7 * v);
        if (dX > 1) {
            // A rightward jump fills the dX columns ahead, stopping at the last column.
            for (int k = 1; k <= dX && c + k < mColumnCount; ++k) SetColumn(c + k, v);
        } else if (dX < -1) {
            // A leftward jump fills the columns to the left, but never column 0.
            for (int k = -1; k >= dX; --k)
                if (c + k >= 1) SetColumn(c + k, v);
        }
    }
    // Runs even when no column was written, so the partner control is still redrawn.
    MarkEdited();
}

void IMvDistortionCurveEditor::HandleMouseEnter()
{
    mHover = true;
    MarkDirty(false);
}

void IMvDistortionCurveEditor::HandleMouseLeave()
{
    mHover = false;
    MarkDirty(false);
}

bool IMvDistortionCurveEditor::Render(IGraphics& g)
{
    // The bitmap is drawn first, so the traces and the hover frame lie over it.
    IBitmapControl::Render(g);
    // While the host processes, the audio thread applies the draw area's
    // columns at the end of its block instead.
    if (mEditor && !mEditor->IsProcessing() && TakeChanged()) mEditor->ApplyDrawnCurve();
    // Mode 1 swaps which trace is bright and drawn last, on top of the other.
    const PreviewTrace* front = TraceMode() == 1 ? mTraceB : mTraceA;
    const PreviewTrace* back = TraceMode() == 1 ? mTraceA : mTraceB;
    if (back) DrawDarkTrace(g, *back);
    if (front) DrawBrightTrace(g, *front);
    if (mHoverMarks && mHover) {
        // The hover fill is blended at a quarter weight; the frame uses the control's own blend.
        const IBlend fill = IBlend::Weight(kHoverFillWeight);
        g.FillRect(kHoverFill, mHoverRect, &fill);
        const IBlend frame = DrawBlend();
        g.DrawRect(kHoverFrame, mHoverRect, &frame);
    }
    return true;
}

void IMvDistortionCurveEditor::DrawBrightTrace(IGraphics& g, const PreviewTrace& trace) const
{
    DrawTrace(g, trace, true);
}

void IMvDistortionCurveEditor::DrawDarkTrace(IGraphics& g, const PreviewTrace& trace) const
{
    DrawTrace(g, trace, false);
}

// Connected segments in a grey that rises towards the middle of the trace.
// Every value is kept within -1 ... +1 (NaN as 0) before it becomes a pixel,
// so a curve of huge or non-finite values stays inside the display.
void IMvDistortionCurveEditor::DrawTrace(IGraphics& g, const PreviewTrace& trace, bool bright) const
{
    // Draws only as many points as both mPoints and the trace hold.
    const int n = mPoints < trace.Size() ? mPoints : trace.Size();
    if (n <= 0) return;
    const double left = mInner.L;
    const double centre = mInner.T + mHalfHeight;
    double prevX = left;
    // The first segment starts at point 0 itself, so it draws as a zero-length line.
    double prevY = std::trunc(centre - Clamp(trace.Point(0), -1.0, 1.0) * mHalfHeight);
    for (int i = 0; i < n; ++i) {
        // Spreads the points over the inner width. For example, 256 points over 256 pixels give
        // one pixel per point.
        const double x = std::trunc(left + static_cast<double>(i) / mPoints * mInnerWidth);
        const double y = std::trunc(centre - Clamp(trace.Point(i), -1.0, 1.0) * mHalfHeight);
        // a lags one point behind i, so points 0 and 1 both use grey 92 (bright) or 0 (dark), and
        // mid-trace points approach 255 or 78.
        const double a = i >= 1 ? static_cast<double>(i - 1) / mPoints : 0.0;
        const double s = std::sin(kFadePi * a);
        const int grey = bright ? 92 + static_cast<int>(163.0 * s) : static_cast<int>(78.0 * s);
        g.DrawLine(IColor(255, grey, grey, grey), prevX, prevY, x, y);
        prevX = x;
        prevY = y;
    }
}

void IMvDistortionCurveEditor::RunContextMenu()
{
    IGraphics* g = Graphics();
    if (!g) return;
    // A menu closed without a choice (also by the editor closing) calls back
    // with nothing to do.
    g->ShowPopupMenu(mMenu, mInner, [this](IPopupMenu* chosen) {
        if (chosen) OnMenuChoice(*chosen);
    });
}

void IMvDistortionCurveEditor::OnMenuChoice(const IPopupMenu& chosen)
{
    // Without a curve editor, a menu choice is dropped; RunFileCommand relies on this check.
    if (!mEditor) return;
    const int k = chosen.ChosenItemIdx();
    if (k < 0) return;
    // Indices 0 ... 7 run the curve action of the same number, matching the names added to the
    // menu.
    if (k < kCurveActionItems) {
        mEditor->RunCurveAction(k);
        return;
    }
    // The separator and any index above 10 do nothing.
    if (k == kImportItem || k == kExportItem) RunFileCommand(k);
}

void IMvDistortionCurveEditor::RunFileCommand(int item)
{
    IGraphics* g = Graphics();
    if (!g) return;
    // A file name the curve editor remembers replaces the one kept here; an empty one leaves the
    // name from this control's last dialog.
    const std::string last = mEditor->LastCurveFileName();
    if (!last.empty()) mFileName = last;
    const bool import = item == kImportItem;
    const EFileAction action = import ? EFileAction::Open : EFileAction::Save;
    g->ShowFileDialog(action, mFileName.c_str(), "", "csv",
                      [this, import](const std::string& path, const std::string&) {
                          // A cancelled dialog does nothing.
                          if (path.empty()) return;
                          mFileName = path;
                          if (import)
                              mEditor->ImportCurveCsv(mFileName);
                          else
                              mEditor->ExportCurveCsv(mFileName);
                      });
}

} // namespace Morvane
