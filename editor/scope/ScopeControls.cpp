/*
 * Buttons and a text that forward the scope's user actions to an IScopeController: freeze, zoom
 * step, zoom by wheel, trace visibility and draw mode. Every control tolerates a null controller,
 * then changes only its own value and picture. Each handler sets the control's value to match the
 * state it asks for, so the bitmap frame follows the click without waiting for a refresh from the
 * controller.
 */
#include "editor/scope/ScopeControls.h"

#include "editor/interfaces/IScopeController.h"
#include "editor/scope/IMvWaveDrawer.h"

#include <cstdio>

IMvFreezeButton::IMvFreezeButton(int x, int y, const IBitmap& bitmap, Morvane::IScopeController* scope)
    : ISwitchControl(x, y, -1, bitmap), mScope(scope)
{
}

void IMvFreezeButton::HandleMouseDown(int, int, const IMouseMod&)
{
    // The frozen flag lives in the button, so a null controller still toggles the picture.
    mFrozen = !mFrozen;
    if (mScope) mScope->SetFrozen(mFrozen);
    SetValue(mFrozen ? 1.0 : 0.0);
    MarkDirty(false);
}

IMvZoomSwitch::IMvZoomSwitch(int x, int y, const IBitmap& bitmap, Morvane::IScopeController* scope, bool zoomOut)
    : IContactControl(x, y, -1, bitmap), mScope(scope), mZoomOut(zoomOut)
{
}

void IMvZoomSwitch::HandleMouseDown(int, int, const IMouseMod& mod)
{
    SetValue(1.0);
    // Zooming in is the opposite of mZoomOut; the right button asks for four times the normal
    // step.
    if (mScope) mScope->Zoom(!mZoomOut, mod.R ? 4.0 : 1.0);
    MarkDirty(false);
}

IZoomTextControl::IZoomTextControl(const IRect& rect, const IText& style, Morvane::IScopeController* scope)
    : ITextControl(rect, style, "100 %"), mScope(scope)
{
    mHandlesMouse = true;
}

void IZoomTextControl::HandleMouseWheel(int, int, const IMouseMod&, double notches)
{
    Morvane::ZoomByWheel(mScope, notches);
}

void IZoomTextControl::ShowZoom(double percent)
{
    char text[32];
    // The buffer is bounded by sizeof, so even a huge or non-finite percent only truncates the
    // text.
    std::snprintf(text, sizeof text, "%3.0f %%", percent);
    SetTextIfChanged(text);
}

namespace Morvane {

IMvScopeWaveSwitch::IMvScopeWaveSwitch(int x, int y, const IBitmap& bitmap, IScopeController* scope, int target)
    : ISwitchControl(x, y, -1, bitmap), mScope(scope), mTarget(target)
{
}

void IMvScopeWaveSwitch::HandleMouseDown(int, int, const IMouseMod&)
{
    // The target is compared only after the value has moved; a target other than kInput or kOutput
    // changes just the switch's own frame.
    SetValue(NextValue(Value(), mBitmap.Frames()));
    MarkDirty(false);
    if (mScope && mTarget == kInput) mScope->SetShowInput(Value());
    if (mScope && mTarget == kOutput) mScope->SetShowOutput(Value());
    MarkDirty(false);
}

IMvDrawModeButton::IMvDrawModeButton(int x, int y, const IBitmap& bitmap, IScopeController* scope)
    : ISwitchControl(x, y, -1, bitmap), mScope(scope)
{
}

void IMvDrawModeButton::HandleMouseDown(int, int, const IMouseMod&)
{
    const int mode = mScope ? mScope->DrawMode() : 0;
    // Cycles 0 → 1 → 2 → 0, and any other stored mode restarts at 0; with no controller the next
    // mode is always 1.
    const int next = mode == 0 ? 1 : (mode == 1 ? 2 : 0);
    // Maps modes 0, 1, 2 onto values 0, 0.5, 1.
    SetValue(next * 0.5);
    if (mScope) mScope->SetDrawMode(next);
    MarkDirty(false);
}

} // namespace Morvane
