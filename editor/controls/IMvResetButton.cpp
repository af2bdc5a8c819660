/*
 * A click shows the button pressed and clears the plug-in's peaks, through a request to the
 * plug-in while the curve editor reports processing.
 */
#include "editor/controls/IMvResetButton.h"

#include "editor/interfaces/ISkarnCurveEditor.h"
#include "editor/interfaces/ISkarnPlugin.h"

IMvResetButton::IMvResetButton(int x, int y, const IBitmap& bitmap, Morvane::ISkarnPlugin* plugin,
                               Morvane::ISkarnCurveEditor* curveEditor)
    : IContactControl(x, y, -1, bitmap), mPlugin(plugin), mCurveEditor(curveEditor)
{
}

void IMvResetButton::HandleMouseDown(int, int, const IMouseMod&)
{
    SetValue(1.0);
    MarkDirty(true);
    if (!mPlugin) return;
    // Without a curve editor the peaks are cleared directly.
    if (mCurveEditor && mCurveEditor->IsProcessing())
        mPlugin->RequestPeakReset();
    else
        mPlugin->ClearPeaks();
}
