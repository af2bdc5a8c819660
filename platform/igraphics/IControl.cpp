/*
 * Default behaviour of the control base. Its event handlers do nothing, a double click repeats as
 * a press, and values are clamped as they are written. Changing the value, the hidden state or the
 * grey state sets the dirty flag that the graphics context's tick takes. MarkDirty is also the one
 * place where a control's value goes out to the host.
 */
#include "platform/igraphics/IControl.h"

#include "platform/base/Clamp.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IGraphicsHost.h"

IControl::IControl(const IRect& rect, int paramIdx, const IBlend& blend)
    : mRect(rect), mParamIdx(paramIdx), mBlend(blend)
{
}

void IControl::HandleMouseDown(int, int, const IMouseMod&) {}
void IControl::HandleMouseUp(int, int, const IMouseMod&) {}
void IControl::HandleMouseDrag(int, int, int, int, const IMouseMod&) {}
void IControl::HandleMouseWheel(int, int, const IMouseMod&, double) {}
void IControl::HandleMouseEnter() {}
void IControl::HandleMouseLeave() {}
void IControl::AcceptEnteredText(const char*) {}

void IControl::HandleMouseDoubleClick(int x, int y, const IMouseMod& mod)
{
    // A control that needs no double-click behaviour of its own treats the second press like the
    // first.
    HandleMouseDown(x, y, mod);
}

bool IControl::Render(IGraphics&)
{
    return true;
}

void IControl::SetValueFromHost(double normalizedValue)
{
    SetValue(normalizedValue);
    // No push, so a value that came from the plug-in is not sent back to it.
    MarkDirty(false);
}

void IControl::SetValue(double value)
{
    mValue.store(Morvane::ClampUnit(value), std::memory_order_relaxed);
}

void IControl::SetHidden(bool hidden)
{
    // The layout is marked changed only when the flag really changed and the control belongs to a
    // context. The control is marked dirty either way.
    if (mHidden.exchange(hidden, std::memory_order_relaxed) != hidden && mGraphics) mGraphics->MarkLayoutChanged();
    // These release stores pair with the acq_rel exchange in TakeDirty on the drawing side.
    mDirty.store(true, std::memory_order_release);
}

void IControl::SetGrayed(bool grayed)
{
    mGrayed.store(grayed, std::memory_order_relaxed);
    mDirty.store(true, std::memory_order_release);
}

void IControl::MarkDirty(bool push)
{
    mDirty.store(true, std::memory_order_release);
    // A control bound to no parameter, or one with no host yet, is only redrawn.
    if (push && mParamIdx >= 0) {
        if (IGraphicsHost* host = Host()) host->SetParameterFromEditor(mParamIdx, Value());
    }
}

IBlend IControl::DrawBlend() const
{
    IBlend blend = mBlend;
    // Greying replaces the weight instead of multiplying it, and keeps the blend mode.
    if (IsGrayed()) blend.weight = kGrayedWeight;
    return blend;
}

IGraphicsHost* IControl::Host() const
{
    return mGraphics ? mGraphics->Host() : nullptr;
}
