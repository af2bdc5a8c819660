#pragma once

#include "platform/igraphics/FixedText.h"
#include "platform/igraphics/IGeometry.h"
#include "platform/igraphics/IText.h"

#include <atomic>
#include <cstddef>

class IGraphics;
class IGraphicsHost;

// Base of every control: a rectangle, a value 0 ... 1, an optional parameter, a
// text style, a tooltip and the flags the graphics context reads. The graphics
// context owns its controls. Values, dirty marks, hidden and grey states are
// atomics and the tooltip a fixed buffer, so any thread may set them while the
// editor draws.
class IControl {
public:
    static constexpr std::size_t kTooltipSize = 256;
    static constexpr int kDefaultTextEntryLength = 255;

    explicit IControl(const IRect& rect, int paramIdx = -1, const IBlend& blend = IBlend());
    virtual ~IControl() = default;
    IControl(const IControl&) = delete;
    IControl& operator=(const IControl&) = delete;

    // Mouse events. The control that took a press gets the drags and the release.
    virtual void HandleMouseDown(int x, int y, const IMouseMod& mod);
    virtual void HandleMouseUp(int x, int y, const IMouseMod& mod);
    virtual void HandleMouseDrag(int x, int y, int dX, int dY, const IMouseMod& mod);
    virtual void HandleMouseDoubleClick(int x, int y, const IMouseMod& mod); // a second press by default
    virtual void HandleMouseWheel(int x, int y, const IMouseMod& mod, double notches);
    virtual void HandleMouseEnter();
    virtual void HandleMouseLeave();

    // Draws the control into the surface; true when it drew.
    virtual bool Render(IGraphics& g);

    // The text that a text entry opened for this control ended with.
    virtual void AcceptEnteredText(const char* text);

    // The parameter's value from the plug-in (normalized): no push back.
    virtual void SetValueFromHost(double normalizedValue);

    virtual bool HitTest(int x, int y) const { return mRect.Contains(x, y); }

    // Controls bound to a parameter, or that handle the mouse themselves, take
    // mouse events; plain bitmaps and texts let them through to what lies below.
    bool TakesMouse() const { return mParamIdx >= 0 || mHandlesMouse; }
    void SetHandlesMouse(bool on) { mHandlesMouse = on; }
    bool HandlesMouse() const { return mHandlesMouse; }

    const IRect& Rect() const { return mRect; }
    void SetRect(const IRect& rect) { mRect = rect; }
    int ParamIdx() const { return mParamIdx; }
    void SetParamIdx(int paramIdx) { mParamIdx = paramIdx; }

    double Value() const { return mValue.load(std::memory_order_relaxed); }
    // Clamped to 0 ... 1, NaN as 0.
    void SetValue(double value);

    void SetHidden(bool hidden);
    bool IsHidden() const { return mHidden.load(std::memory_order_relaxed); }
    void SetGrayed(bool grayed);
    bool IsGrayed() const { return mGrayed.load(std::memory_order_relaxed); }

    // Redraw at the next tick; with push, a control bound to a parameter also
    // sends its value to the plug-in.
    void MarkDirty(bool push = true);
    bool IsDirty() const { return mDirty.load(std::memory_order_relaxed); }
    bool TakeDirty() { return mDirty.exchange(false, std::memory_order_acq_rel); }

    void SetTooltipText(const char* text) { mTooltip.Set(text); }
    std::size_t GetTooltipText(char* buf, std::size_t size) const { return mTooltip.Get(buf, size); }
    bool HasTooltip() const { return !mTooltip.Empty(); }

    const IBlend& Blend() const { return mBlend; }
    void SetBlend(const IBlend& blend) { mBlend = blend; }
    // The blend bitmaps are drawn with: weight 0.25 while greyed.
    IBlend DrawBlend() const;

    IText& TextStyle() { return mText; }
    const IText& TextStyle() const { return mText; }
    void SetTextStyle(const IText& text) { mText = text; }

    int TextEntryLength() const { return mTextEntryLength; }
    void SetTextEntryLength(int length) { mTextEntryLength = length; }

    IGraphics* Graphics() const { return mGraphics; }
    IGraphicsHost* Host() const;

    static constexpr double kGrayedWeight = 0.25;

protected:
    IRect mRect;
    int mParamIdx;
    IBlend mBlend;
    IText mText;
    int mTextEntryLength = kDefaultTextEntryLength;
    bool mHandlesMouse = false;

private:
    friend class IGraphics;

    IGraphics* mGraphics = nullptr;
    std::atomic<double> mValue{0.0};
    std::atomic<bool> mHidden{false};
    std::atomic<bool> mGrayed{false};
    std::atomic<bool> mDirty{true};
    Morvane::FixedText<kTooltipSize> mTooltip;
};
