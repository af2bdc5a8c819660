#include "platform/igraphics/IGraphics.h"

#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphicsHost.h"

#include <cairo.h>

#include <cstring>
#include <strings.h>

namespace {

bool EndsWithPng(const char* name)
{
    if (!name) return false;
    const std::size_t n = std::strlen(name);
    return n >= 4 && strcasecmp(name + n - 4, ".png") == 0;
}

} // namespace

IGraphics::IGraphics(IGraphicsHost* host, int width, int height, int fps)
    : mHost(host), mWidth(width > 0 ? width : 1), mHeight(height > 0 ? height : 1), mFps(fps)
{
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight);
    mCr = cairo_create(mSurface);
}

IGraphics::~IGraphics()
{
    mControls.clear();
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

IBitmap IGraphics::LoadResourceBitmap(int id, const char* name, int frames)
{
    IBitmap bitmap;
    bitmap.id = id;
    bitmap.N = frames;
    if (!EndsWithPng(name)) return bitmap;
    bitmap.image = Morvane::LoadCachedImage(id);
    if (bitmap.image) {
        bitmap.W = bitmap.image->Width();
        bitmap.H = bitmap.image->Height();
    }
    return bitmap;
}

int IGraphics::AddControl(IControl* control)
{
    // A control already owned by a context would be deleted twice.
    if (!control || control->mGraphics) return -1;
    control->mGraphics = this;
    mControls.emplace_back(control);
    MarkLayoutChanged();
    return NControls() - 1;
}

int IGraphics::InsertBackground(const IBitmap& bitmap)
{
    auto* background = new IBitmapControl(0, 0, bitmap, -1, IBlend::Copy());
    background->mGraphics = this;
    mControls.emplace(mControls.begin(), background);
    mBackground = background;
    MarkLayoutChanged();
    return 0;
}

IControl* IGraphics::GetControl(int index) const
{
    return index >= 0 && index < NControls() ? mControls[static_cast<std::size_t>(index)].get() : nullptr;
}

void IGraphics::ApplyParameterToControls(int paramIdx, double value, bool normalized)
{
    if (paramIdx < 0) return;
    double v = value;
    if (!normalized && mHost) v = mHost->ParamToNormalized(paramIdx, value);
    for (auto& control : mControls)
        if (control->ParamIdx() == paramIdx) control->SetValueFromHost(v);
}

void IGraphics::SetAllControlsDirty()
{
    for (auto& control : mControls) control->MarkDirty(false);
}

void IGraphics::SetTooltipsEnabled(bool on)
{
    mTooltipsEnabled = on;
    if (!on) HideTooltip();
}

// ---- popup menus, text entry, services

bool IGraphics::ShowPopupMenu(IPopupMenu& menu, const IRect& rect)
{
    if (ModalActive() || menu.NItems() == 0) return false;
    HideTooltip();
    menu.ClearChosen();
    mPopup.Show(*this, menu, rect);
    mOverlayChanged.store(true);
    if (mPump) mPump->RunModal(*this);
    if (ModalActive()) CancelModal();
    mOverlayChanged.store(true);
    return mPopup.MadeChoice();
}

void IGraphics::CancelModal()
{
    if (!mPopup.Open()) return;
    mPopup.Cancel();
    mOverlayChanged.store(true);
}

void IGraphics::ShowTextEntry(IControl* control, const IText& style, const IRect& rect, const char* initialText)
{
    if (!control) return;
    HideTooltip();
    mTextEntry.Show(control, style, rect, initialText, control->TextEntryLength());
    mOverlayChanged.store(true);
}

bool IGraphics::ShowFileDialog(std::string& fileName, EFileAction action, std::string& folder,
                               const char* extensions)
{
    const bool ok = mServices && mServices->PromptForFile(action, fileName, folder, extensions ? extensions : "");
    if (!ok) fileName.clear();
    return ok && !fileName.empty();
}

bool IGraphics::OpenWebAddress(const char* url)
{
    if (!url || !*url || !mServices) return false;
    return mServices->OpenWebAddress(url);
}

// ---- mouse and keys

int IGraphics::ControlIndexAt(int x, int y) const
{
    for (int i = NControls() - 1; i >= 0; --i) {
        const IControl* c = mControls[static_cast<std::size_t>(i)].get();
        if (c->IsHidden() || c->IsGrayed() || !c->TakesMouse()) continue;
        if (c->HitTest(x, y)) return i;
    }
    return -1;
}

int IGraphics::PressControl(int x, int y, const IMouseMod& mod, bool doubleClick)
{
    mMouseX = x;
    mMouseY = y;
    HideTooltip();
    if (ModalActive()) {
        if (mPopup.MouseDown(*this, x, y)) mOverlayChanged.store(true);
        return -1;
    }
    if (mTextEntry.Active()) {
        if (mTextEntry.Rect().Contains(x, y)) return -1;
        mTextEntry.Close();
        mOverlayChanged.store(true);
    }
    // A release lost outside the window still ends the earlier gesture.
    if (mCapture) ReleaseCapture(x, y, mod);

    const int index = ControlIndexAt(x, y);
    if (index < 0) return -1;
    IControl* control = GetControl(index);
    mCapture = control;
    // Only controls that act on the mouse frame a gesture for the host.
    mCaptureParam = control->HandlesMouse() ? control->ParamIdx() : -1;
    if (mCaptureParam >= 0 && mHost) mHost->BeginInformHostOfParamChange(mCaptureParam);
    mUpDuringModal = false;
    if (doubleClick)
        control->HandleMouseDoubleClick(x, y, mod);
    else
        control->HandleMouseDown(x, y, mod);
    if (mUpDuringModal) {
        // The release happened while a popup menu held the events.
        mUpDuringModal = false;
        ReleaseCapture(mUpX, mUpY, mUpMod);
    }
    return index;
}

void IGraphics::OnMouseDown(int x, int y, const IMouseMod& mod)
{
    PressControl(x, y, mod, false);
}

void IGraphics::OnMouseDoubleClick(int x, int y, const IMouseMod& mod)
{
    PressControl(x, y, mod, true);
}

void IGraphics::ReleaseCapture(int x, int y, const IMouseMod& mod)
{
    IControl* control = mCapture;
    const int param = mCaptureParam;
    mCapture = nullptr;
    mCaptureParam = -1;
    if (!control) return;
    control->HandleMouseUp(x, y, mod);
    if (param >= 0 && mHost) mHost->EndInformHostOfParamChange(param);
}

void IGraphics::OnMouseUp(int x, int y, const IMouseMod& mod)
{
    mMouseX = x;
    mMouseY = y;
    if (ModalActive()) {
        if (mCapture) {
            mUpDuringModal = true;
            mUpX = x;
            mUpY = y;
            mUpMod = mod;
        }
        return;
    }
    ReleaseCapture(x, y, mod);
    UpdateHover(x, y);
}

void IGraphics::OnMouseMove(int x, int y, const IMouseMod& mod)
{
    const int dX = mMouseX < 0 ? 0 : x - mMouseX;
    const int dY = mMouseY < 0 ? 0 : y - mMouseY;
    mMouseX = x;
    mMouseY = y;
    if (ModalActive()) {
        if (mPopup.MouseMove(*this, x, y)) mOverlayChanged.store(true);
        return;
    }
    if (mCapture) {
        mCapture->HandleMouseDrag(x, y, dX, dY, mod);
        return;
    }
    UpdateHover(x, y);
}

void IGraphics::OnMouseWheel(int x, int y, const IMouseMod& mod, double notches)
{
    if (ModalActive() || mCapture) return;
    HideTooltip();
    const int index = ControlIndexAt(x, y);
    if (index < 0) return;
    IControl* control = GetControl(index);
    const int param = control->HandlesMouse() ? control->ParamIdx() : -1;
    if (param >= 0 && mHost) mHost->BeginInformHostOfParamChange(param);
    control->HandleMouseWheel(x, y, mod, notches);
    if (param >= 0 && mHost) mHost->EndInformHostOfParamChange(param);
}

void IGraphics::OnMouseOut()
{
    if (ModalActive() || mCapture) return;
    mMouseX = mMouseY = -1;
    SetHover(nullptr);
}

void IGraphics::UpdateHover(int x, int y)
{
    SetHover(GetControl(ControlIndexAt(x, y)));
    mTooltip.x = x;
    mTooltip.y = y;
}

void IGraphics::SetHover(IControl* control)
{
    if (control == mHover) return;
    if (mMouseOverEnabled && mHover) mHover->HandleMouseLeave();
    mHover = control;
    if (mMouseOverEnabled && mHover) mHover->HandleMouseEnter();
    HideTooltip();
    mTooltip.control = control;
    mTooltip.ticks = 0;
}

bool IGraphics::OnKeyDown(IKey key)
{
    if (ModalActive()) {
        if (mPopup.Key(*this, key)) mOverlayChanged.store(true);
        return true;
    }
    if (!mTextEntry.Active()) return false;
    const auto action = mTextEntry.Key(key);
    if (action == Morvane::TextEntryView::Action::None) return true;
    mOverlayChanged.store(true);
    if (action == Morvane::TextEntryView::Action::Commit) {
        IControl* control = mTextEntry.Control();
        const std::string text = mTextEntry.Text();
        mTextEntry.Close();
        control->AcceptEnteredText(text.c_str());
    } else if (action == Morvane::TextEntryView::Action::Cancel) {
        mTextEntry.Close();
    }
    return true;
}

void IGraphics::OnTextInput(const char* utf8)
{
    if (mTextEntry.Active() && !ModalActive() && mTextEntry.Insert(utf8)) mOverlayChanged.store(true);
}

// ---- timer and tooltips

void IGraphics::HideTooltip()
{
    mTooltip.ticks = 0;
    if (mTooltip.shown) {
        mTooltip.shown = false;
        mOverlayChanged.store(true);
    }
}

void IGraphics::StepTooltip()
{
    IControl* control = mTooltip.control;
    const bool eligible = mTooltipsEnabled && control && !mCapture && !ModalActive() && !mTextEntry.Active()
                          && !control->IsHidden() && !control->IsGrayed() && control->HasTooltip();
    if (!eligible) {
        HideTooltip();
        return;
    }
    if (mTooltip.shown) return;
    if (++mTooltip.ticks >= mTooltipDelayTicks) {
        mTooltip.shown = true;
        mOverlayChanged.store(true);
    }
}

bool IGraphics::OnTick()
{
    StepTooltip();
    bool redraw = mLayoutChanged.exchange(false, std::memory_order_acq_rel);
    redraw = mOverlayChanged.exchange(false, std::memory_order_acq_rel) || redraw;
    for (auto& control : mControls)
        if (control->TakeDirty() && !control->IsHidden()) redraw = true;
    if (redraw) Redraw();
    return redraw;
}

bool IGraphics::BackgroundCoversSurface() const
{
    if (!mBackground || mControls.empty() || mControls.front().get() != mBackground) return false;
    if (mBackground->IsHidden()) return false;
    const auto* bitmap = static_cast<const IBitmapControl*>(mBackground);
    return bitmap->Bitmap().Valid() && bitmap->Bitmap().W >= mWidth && bitmap->Bitmap().FrameHeight() >= mHeight;
}

void IGraphics::Redraw()
{
    if (!BackgroundCoversSurface()) FillRect(IColor(255, 0, 0, 0), IRect(0, 0, mWidth, mHeight), nullptr);
    for (auto& control : mControls)
        if (!control->IsHidden()) control->Render(*this);
    if (mTextEntry.Active()) mTextEntry.Draw(*this);
    if (mTooltip.shown) DrawTooltip();
    if (mPopup.Open()) mPopup.Draw(*this);
    cairo_surface_flush(mSurface);
    ++mRedrawCount;
}

void IGraphics::DrawTooltip()
{
    IControl* control = mTooltip.control;
    if (!control) return;
    char text[IControl::kTooltipSize];
    if (control->GetTooltipText(text, sizeof text) == 0) return;
    const IText style(13, IColor(255, 0, 0, 0), "Arial", IText::Style::Normal, IText::Align::Left, 0,
                      IText::Quality::NonAntiAliased);
    const int w = MeasureText(style, text) + 8;
    const int h = style.size + 5;
    int x = mTooltip.x + 12;
    int y = mTooltip.y + 20;
    if (x + w > mWidth) x = mWidth - w;
    if (y + h > mHeight) y = mTooltip.y - h - 4;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    const IRect box(x, y, x + w, y + h);
    FillRect(IColor(255, 255, 255, 225), box);
    DrawRect(IColor(255, 0, 0, 0), IRect(box.L, box.T, box.R - 1, box.B - 1));
    DrawText(style, text, IRect(box.L + 4, box.T + 2, box.R - 4, box.B));
}
