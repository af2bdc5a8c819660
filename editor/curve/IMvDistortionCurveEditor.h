#pragma once

#include "platform/base/AtomicFlag.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IPopupMenu.h"

#include <atomic>
#include <memory>
#include <string>

namespace Morvane {

class ISkarnCurveEditor;
class PreviewTrace;

// A display of the distortion curve that the user draws on with the mouse.
// Each pixel column of its inner rectangle holds a drawn value; the plug-in
// turns the draw area's columns into the curve. It shows two traces, one
// bright in front of the other, and its right-click menu runs the curve
// actions and the CSV import and export.
//
// The columns, the changed flag and the trace mode are shared with the audio
// thread, which applies the draw area's columns at the end of a block while
// the host processes; each is read and written as one whole value.
class IMvDistortionCurveEditor : public IBitmapControl {
public:
    static constexpr int kTop = 266;
    static constexpr int kMenuItems = 11;
    static constexpr int kCurveActionItems = 8;
    static constexpr int kImportItem = 9;
    static constexpr int kExportItem = 10;

    // Stands at (x, 266); n trace points are drawn across the inner
    // rectangle, the control's rectangle inset by (width - n) / 2.
    IMvDistortionCurveEditor(ISkarnCurveEditor* editor, const PreviewTrace* traceA, const PreviewTrace* traceB, int n,
                             int x, const IBitmap& bitmap);
    ~IMvDistortionCurveEditor() override;

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;
    void HandleMouseDrag(int x, int y, int dX, int dY, const IMouseMod& mod) override;
    void HandleMouseEnter() override;
    void HandleMouseLeave() override;
    bool Render(IGraphics& g) override;

    // Opens the curve menu over the inner rectangle; the choice runs later.
    void RunContextMenu();

    const IRect& InnerRect() const { return mInner; }
    int PointCount() const { return mPoints; }
    int ColumnCount() const { return mColumnCount; }
    // 0 outside the columns.
    double Column(int i) const;
    // Ignored outside the columns.
    void SetColumn(int i, double value);
    // Copies min(count, ColumnCount()) columns; returns how many.
    int CopyColumns(double* out, int count) const;

    // A mouse edit happened that the curve has not taken yet.
    bool Changed() const { return mChanged.load(std::memory_order_acquire); }
    // Clears the changed flag and tells whether it was set, so an edit made
    // after the taking sets it again and is applied next time.
    bool TakeChanged() { return TakeFlag(mChanged); }

    // 0: trace A bright in front of a dark trace B; 1: the other way round.
    int TraceMode() const { return mTraceMode.load(std::memory_order_relaxed); }
    void SetTraceMode(int mode) { mTraceMode.store(mode, std::memory_order_relaxed); }

    // Marked dirty with this control whenever it is edited.
    void SetPartner(IControl* partner) { mPartner = partner; }
    void SetHoverMarksEnabled(bool on) { mHoverMarks = on; }
    bool HoverMarksEnabled() const { return mHoverMarks; }
    bool Hovered() const { return mHover; }

    const IPopupMenu& ContextMenu() const { return mMenu; }
    // The name the file dialogs start from, kept between uses.
    const std::string& FileName() const { return mFileName; }

private:
    int ColumnAt(int x) const { return x - mInner.L; }
    double ValueAt(int y) const;
    void MarkEdited();
    void OnMenuChoice(const IPopupMenu& chosen);
    void RunFileCommand(int item);
    void DrawBrightTrace(IGraphics& g, const PreviewTrace& trace) const;
    void DrawDarkTrace(IGraphics& g, const PreviewTrace& trace) const;
    void DrawTrace(IGraphics& g, const PreviewTrace& trace, bool bright) const;

    ISkarnCurveEditor* mEditor;
    const PreviewTrace* mTraceA;
    const PreviewTrace* mTraceB;
    int mPoints;
    IRect mInner;
    double mInnerWidth;
    double mHalfHeight;
    std::atomic<int> mTraceMode{0};
    int mColumnCount;
    std::unique_ptr<std::atomic<double>[]> mColumns;
    std::atomic<bool> mChanged{false};
    IPopupMenu mMenu;
    std::string mFileName;
    IControl* mPartner = nullptr;
    bool mHoverMarks = true;
    bool mHover = false;
    IRect mHoverRect;
};

} // namespace Morvane
