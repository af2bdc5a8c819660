/*
 * The graphics context owns the controls, a cairo image surface and the modal parts: the popup
 * menu, the text entry, the file dialog, the message and the tooltip. The window layer feeds it
 * mouse, key and text events and calls OnTick. While a modal part is open, events go to it;
 * otherwise they go to the topmost control hit. The control that took a press gets the drags and
 * the release, and the gesture is framed for the host by begin and end calls. OnTick runs posted
 * completions, advances the message and tooltip timers, and redraws the whole surface when the
 * layout, an overlay or any control's dirty flag changed.
 */
#include "platform/igraphics/IGraphics.h"

#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphicsHost.h"

#include <cairo.h>

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

bool EndsWithPng(const char* name)
{
    // The last four characters are compared without regard to case: "a.PNG" matches, while "png"
    // is too short.
    if (!name) return false;
    const std::size_t n = std::strlen(name);
    return n >= 4 && strcasecmp(name + n - 4, ".png") == 0;
}

} // namespace

IGraphics::IGraphics(IGraphicsHost* host, int width, int height, int fps)
    : mHost(host), mWidth(width > 0 ? width : 1), mHeight(height > 0 ? height : 1), mFps(fps)
{
}

IGraphics::~IGraphics()
{
    // The controls go with the context: completions that would reach them are
    // dropped, not run.
    if (mServices && mFileDone) mServices->CancelFileDialog();
    mFileDone = nullptr;
    mMenuDone = nullptr;
    mPosted.clear();
    mControls.clear();
    ReleaseSurface();
}

bool IGraphics::EnsureSurface()
{
    // A context that a drawing call left in an error state would draw nothing
    // ever again: it is made anew on the same pixels.
    if (mCr && cairo_status(mCr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(mCr);
        // A new context on the same surface; if that also fails, everything is released and the
        // next call builds both anew.
        mCr = cairo_create(mSurface);
        if (cairo_status(mCr) == CAIRO_STATUS_SUCCESS) return true;
        ReleaseSurface();
        return false;
    }
    if (mCr) return true;
    // With memory from UseSurfaceMemory, cairo draws straight into the caller's buffer at its
    // stride; otherwise cairo allocates its own pixels.
    if (mSurfaceMemory)
        mSurface =
            cairo_image_surface_create_for_data(mSurfaceMemory, CAIRO_FORMAT_ARGB32, mWidth, mHeight, mSurfaceStride);
    else
        mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight);
    mCr = cairo_create(mSurface);
    // cairo_create returns an object in an error state rather than null, so the status is what
    // shows failure.
    if (cairo_status(mCr) != CAIRO_STATUS_SUCCESS) {
        ReleaseSurface();
        return false;
    }
    mSurfaceFresh = true; // holds nothing yet: the next tick draws it whole
    return true;
}

cairo_surface_t* IGraphics::Surface()
{
    return EnsureSurface() ? mSurface : nullptr;
}

const unsigned char* IGraphics::SurfacePixels(int& stride)
{
    if (!EnsureSurface()) return nullptr;
    // The flush makes cairo's pending drawing land in memory before the caller reads the pixels.
    cairo_surface_flush(mSurface);
    stride = cairo_image_surface_get_stride(mSurface);
    return cairo_image_surface_get_data(mSurface);
}

void IGraphics::UseSurfaceMemory(unsigned char* data, int stride)
{
    // The stride must hold a whole ARGB32 row at the current width, so a width of 400 needs at
    // least 1600 bytes. Memory that cannot be used falls back to cairo's own allocation. The
    // surface is released first, so the next EnsureSurface builds on the new memory.
    const bool usable = data && stride >= cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, mWidth);
    ReleaseSurface();
    mSurfaceMemory = usable ? data : nullptr;
    mSurfaceStride = usable ? stride : 0;
}

void IGraphics::ReleaseSurface()
{
    if (mCr) cairo_destroy(mCr);
    if (mSurface) cairo_surface_destroy(mSurface);
    mCr = nullptr;
    mSurface = nullptr;
    mSurfaceMemory = nullptr;
    mSurfaceStride = 0;
    // The next tick then redraws in full on whatever surface comes next.
    MarkLayoutChanged();
}

IBitmap IGraphics::LoadResourceBitmap(int id, const char* name, int frames)
{
    IBitmap bitmap;
    bitmap.id = id;
    bitmap.N = frames;
    // A name that is not a PNG gives an invalid bitmap that keeps its id and frame count, with W
    // and H left at 0.
    if (!EndsWithPng(name)) return bitmap;
    // Only the size is read here; the pixels are decoded when first drawn, so an
    // editor that never opens never decodes its images.
    bitmap.image = Morvane::CachedImage(id);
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
    // From here the context owns the control and deletes it with its list. The return value is the
    // control's index in drawing order.
    control->mGraphics = this;
    mControls.emplace_back(control);
    MarkLayoutChanged();
    return NControls() - 1;
}

int IGraphics::InsertBackground(const IBitmap& bitmap)
{
    // The background goes in at index 0, so it draws first, under everything, and every existing
    // control's index moves up by one. Copy mode replaces pixels instead of blending with them.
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
    // Plain values are normalized by the host; without a host, the value is used as it is.
    if (!normalized && mHost) v = mHost->ParamToNormalized(paramIdx, value);
    for (auto& control : mControls)
        if (control->ParamIdx() == paramIdx) control->SetValueFromHost(v);
}

void IGraphics::SetAllControlsDirty()
{
    // No push, so values are not echoed back to the plug-in.
    for (auto& control : mControls) control->MarkDirty(false);
}

void IGraphics::SetTooltipsEnabled(bool on)
{
    mTooltipsEnabled = on;
    if (!on) HideTooltip();
}

// ---- window, services and modal parts

void IGraphics::SetWindow(IGraphicsWindow* window)
{
    if (window == mWindow) return;
    if (mWindow) {
        CancelModal();
        // A completion may have opened the next modal part: end that too.
        for (int round = 0; round < 2 && (mPopup.Open() || mTextEntry.Active() || mFileDone); ++round) CancelModal();
        HideTooltip();
        mMessage.clear();
        // A gesture cut short by the window closing still ends for the host.
        ReleaseCapture(mMouseX, mMouseY, IMouseMod::None());
        SetHover(nullptr);
        // A position of -1 marks the pointer as outside, and the first move after it gets a zero
        // delta.
        mMouseX = mMouseY = -1;
    }
    mWindow = window;
    mFocusHeld = false;
    // With no window, the surface is freed, and EnsureSurface rebuilds it when it is needed again.
    if (!window) ReleaseSurface();
    MarkLayoutChanged();
}

void IGraphics::SetPlatformServices(IPlatformServices* services)
{
    if (services == mServices) return;
    if (mServices && mFileDone) {
        // A dialog that the old services still run is cancelled, and its completion gets an empty
        // path, as for a cancel.
        mServices->CancelFileDialog();
        FinishFileDialog(std::string());
    }
    mServices = services;
}

void IGraphics::Post(std::function<void()> completion)
{
    mPosted.push_back(std::move(completion));
}

void IGraphics::RunPosted()
{
    // A completion may post again: those wait for the next round.
    std::vector<std::function<void()>> due;
    // Swapping out the list lets completions post again without changing the list that is being
    // run.
    due.swap(mPosted);
    for (auto& completion : due) completion();
}

void IGraphics::ShowPopupMenu(IPopupMenu& menu, const IRect& rect, PopupMenuDone done)
{
    // A modal part that is still open is ended first, and its completion runs before the new menu
    // replaces it.
    if (ModalActive()) {
        mPopup.Cancel();
        FinishMenu();
    }
    HideTooltip();
    menu.ClearChosen();
    if (menu.NItems() == 0) {
        // An empty menu answers null through Post, so the completion never runs inside this call.
        if (done) Post([done] { done(nullptr); });
        return;
    }
    mMenuDone = std::move(done);
    mPopup.Show(*this, menu, rect);
    mOverlayChanged.store(true);
    UpdateKeyboardFocus();
}

// Runs the completion of a menu that just closed.
void IGraphics::FinishMenu()
{
    mOverlayChanged.store(true);
    // The completion is moved out before it is called, so one that opens a new menu can store its
    // own completion without losing it.
    PopupMenuDone done = std::move(mMenuDone);
    mMenuDone = nullptr;
    if (done) done(mPopup.ChosenMenu());
    UpdateKeyboardFocus(); // after the completion, which may open a text entry
    // What hovered before the menu opened is stale: the pointer moved over
    // the menu, or out of the window, meanwhile.
    if (!ModalActive()) {
        if (mMouseX >= 0)
            UpdateHover(mMouseX, mMouseY);
        else
            SetHover(nullptr);
    }
}

// Keys reach the window only while it has the keyboard focus: it holds it
// while a menu or a text entry is open, and gives it back after.
void IGraphics::UpdateKeyboardFocus()
{
    const bool want = mWindow && (mPopup.Open() || mTextEntry.Active());
    // The window is called only when the wanted focus changes.
    if (want == mFocusHeld) return;
    mFocusHeld = want;
    if (mWindow) mWindow->SetKeyboardFocus(want);
}

void IGraphics::CancelModal()
{
    if (mPopup.Open()) {
        mPopup.Cancel();
        FinishMenu();
    }
    if (mTextEntry.Active()) CloseTextEntry();
    if (mFileDone) {
        if (mServices) mServices->CancelFileDialog();
        FinishFileDialog(std::string());
    }
    // Completions that the cancellations posted run now, instead of waiting for the next tick.
    RunPosted();
}

void IGraphics::ShowTextEntry(IControl* control, const IText& style, const IRect& rect, const char* initialText)
{
    if (!control) return;
    HideTooltip();
    mTextEntry.Show(control, style, rect, initialText, control->TextEntryLength());
    mOverlayChanged.store(true);
    UpdateKeyboardFocus();
}

void IGraphics::CloseTextEntry()
{
    mTextEntry.Close();
    mOverlayChanged.store(true);
    UpdateKeyboardFocus();
}

void IGraphics::OnFocusLost()
{
    if (mTextEntry.Active()) CloseTextEntry();
    if (mPopup.Open()) {
        mPopup.Cancel();
        FinishMenu();
    }
}

void IGraphics::ShowFileDialog(EFileAction action, const char* fileName, const char* folder, const char* extensions,
                               FileDialogDone done)
{
    // A null completion is replaced by one that does nothing, so every path below can call it.
    if (!done) done = [](const std::string&, const std::string&) {};
    auto nothing = [done] { done(std::string(), std::string()); };
    // One dialog at a time.
    if (mFileDone || !mServices) {
        Post(nothing);
        return;
    }
    FileDialogRequest request;
    request.action = action;
    request.fileName = fileName ? fileName : "";
    // An empty folder falls back to the folder of the last dialog's answer.
    request.folder = folder && *folder ? folder : mLastFolder;
    request.extensions = extensions ? extensions : "";
    // Stored before the start, because the services' callback finishes through FinishFileDialog,
    // which takes it from here.
    mFileDone = std::move(done);
    const auto started =
        mServices->StartFileDialog(request, [this](const std::string& path, const std::string& problem) {
            if (!problem.empty()) ShowMessage(problem.c_str());
            FinishFileDialog(path);
        });
    // Once started, the answer arrives later through the callback.
    if (started == IPlatformServices::DialogStart::Started) return;
    mFileDone = nullptr;
    if (started == IPlatformServices::DialogStart::NoProgram)
        ShowMessage("No file dialog available: install zenity or kdialog.");
    Post(nothing);
}

void IGraphics::FinishFileDialog(const std::string& path)
{
    std::string folder;
    const auto slash = path.rfind('/');
    // "/home/a/x.wav" gives "/home/a", "/x.wav" gives "/", and a path with no slash (or the empty
    // path of a cancel) gives an empty folder, which keeps mLastFolder.
    if (slash != std::string::npos) folder = path.substr(0, slash == 0 ? 1 : slash);
    if (!folder.empty()) mLastFolder = folder;
    // Moved out before the call, for the same reason as menus: the completion may start another
    // dialog.
    FileDialogDone done = std::move(mFileDone);
    mFileDone = nullptr;
    mOverlayChanged.store(true);
    if (done) done(path, folder);
}

namespace {

// "morvane.example/x" has no scheme; "https://..." and "mailto:..." have one.
bool HasScheme(const char* url)
{
    // mailto is checked separately because it has no "//" after its colon.
    if (std::strncmp(url, "mailto:", 7) == 0) return true;
    const char* p = url;
    if (!std::isalpha(static_cast<unsigned char>(*p))) return false;
    while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '+' || *p == '-' || *p == '.') ++p;
    return std::strncmp(p, "://", 3) == 0;
}

} // namespace

bool IGraphics::OpenWebAddress(const char* url)
{
    if (!url || !*url || !mServices) return false;
    // An address without a scheme is opened as https.
    const std::string whole = HasScheme(url) ? std::string(url) : "https://" + std::string(url);
    return mServices->OpenWebAddress(whole.c_str());
}

void IGraphics::ShowMessage(const char* text)
{
    mMessage = text ? text : "";
    // The message stays for three seconds' worth of ticks; an fps of zero or less counts as 25,
    // which gives 75 ticks.
    mMessageTicks = 3 * (mFps > 0 ? mFps : 25);
    mOverlayChanged.store(true);
}

// ---- mouse and keys

int IGraphics::ControlIndexAt(int x, int y) const
{
    // Searched from back to front, so controls added later, which draw on top, win the hit. Hidden
    // and greyed controls, and controls that take no mouse, are skipped, so the press passes
    // through to what lies below.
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
        // While a modal part is active, the press goes to the menu only, and a menu that the press
        // closed runs its completion.
        if (mPopup.MouseDown(*this, x, y)) mOverlayChanged.store(true);
        if (!mPopup.Open()) FinishMenu();
        return -1;
    }
    if (mTextEntry.Active()) {
        // A press inside the open text entry reaches no control; one outside closes the entry and
        // then goes on to the controls.
        if (mTextEntry.Rect().Contains(x, y)) return -1;
        CloseTextEntry();
    }
    // A release lost outside the window still ends the earlier gesture.
    if (mCapture) ReleaseCapture(x, y, mod);

    const int index = ControlIndexAt(x, y);
    if (index < 0) return -1;
    IControl* control = GetControl(index);
    mCapture = control;
    // Only controls that act on the mouse frame a gesture for the host.
    mCaptureParam = control->HandlesMouse() ? control->ParamIdx() : -1;
    // The host hears that a gesture began before the control changes the value.
    if (mCaptureParam >= 0 && mHost) mHost->BeginInformHostOfParamChange(mCaptureParam);
    if (doubleClick)
        control->HandleMouseDoubleClick(x, y, mod);
    else
        control->HandleMouseDown(x, y, mod);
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
    // The capture is cleared before the handler runs, so a handler that reaches back into the
    // context sees no capture.
    const int param = mCaptureParam;
    mCapture = nullptr;
    mCaptureParam = -1;
    if (!control) return;
    control->HandleMouseUp(x, y, mod);
    // The release handler runs before the end of the gesture, so a value it sets (the contact
    // switch's reset, for example) still reaches the host inside the gesture.
    if (param >= 0 && mHost) mHost->EndInformHostOfParamChange(param);
}

void IGraphics::OnMouseUp(int x, int y, const IMouseMod& mod)
{
    mMouseX = x;
    mMouseY = y;
    // The press that opened a menu still ends its gesture on the control.
    ReleaseCapture(x, y, mod);
    // The hover was frozen while the press was held, so it is brought up to date at the release.
    if (!ModalActive()) UpdateHover(x, y);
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
        // The captured control gets every move as a drag, and the hover stays frozen until the
        // release.
        mCapture->HandleMouseDrag(x, y, dX, dY, mod);
        return;
    }
    UpdateHover(x, y);
}

void IGraphics::OnMouseWheel(int x, int y, const IMouseMod& mod, double notches)
{
    // A wheel turn is ignored while a modal part is active or a press is held; otherwise each turn
    // is a gesture of its own.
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
    // A control that holds the press keeps it (and its drag) outside.
    if (mCapture) return;
    // Leaving while a menu is open still counts: nothing hovers once it closes.
    mMouseX = mMouseY = -1;
    SetHover(nullptr);
}

void IGraphics::UpdateHover(int x, int y)
{
    // A miss gives index -1, which GetControl turns into null, so the hover is cleared.
    SetHover(GetControl(ControlIndexAt(x, y)));
    mTooltip.x = x;
    mTooltip.y = y;
}

void IGraphics::SetHover(IControl* control)
{
    if (control == mHover) return;
    // Enter and leave are sent only when mouse-over events are enabled. Any change of hover
    // restarts the tooltip's count.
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
        if (!mPopup.Open()) FinishMenu();
        return true;
    }
    if (!mTextEntry.Active()) return false;
    const auto action = mTextEntry.Key(key);
    // None means the entry used the key without closing.
    if (action == Morvane::TextEntryView::Action::None) return true;
    mOverlayChanged.store(true);
    if (action == Morvane::TextEntryView::Action::Commit) {
        IControl* control = mTextEntry.Control();
        // The text is copied before the entry closes. The commit happens after the close, so
        // AcceptEnteredText may open a new entry.
        const std::string text = mTextEntry.Text();
        CloseTextEntry();
        control->AcceptEnteredText(text.c_str());
    } else if (action == Morvane::TextEntryView::Action::Cancel) {
        CloseTextEntry();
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
    const bool eligible = mTooltipsEnabled && control && !mCapture && !ModalActive() && !mTextEntry.Active() &&
                          !control->IsHidden() && !control->IsGrayed() && control->HasTooltip();
    if (!eligible) {
        HideTooltip();
        return;
    }
    if (mTooltip.shown) return;
    // The tooltip shows after mTooltipDelayTicks eligible ticks in a row; anything that makes it
    // ineligible resets the count.
    if (++mTooltip.ticks >= mTooltipDelayTicks) {
        mTooltip.shown = true;
        mOverlayChanged.store(true);
    }
}

bool IGraphics::OnTick()
{
    RunPosted();
    if (mServices) mServices->OnTick();
    if (mMessageTicks > 0 && --mMessageTicks == 0) {
        mMessage.clear();
        mOverlayChanged.store(true);
    }
    StepTooltip();
    // Each flag is exchanged first in its expression, so it is cleared on every tick even when
    // redraw is already true.
    bool redraw = mLayoutChanged.exchange(false, std::memory_order_acq_rel) || mSurfaceFresh;
    redraw = mOverlayChanged.exchange(false, std::memory_order_acq_rel) || redraw;
    for (auto& control : mControls)
        if (control->TakeDirty() && !control->IsHidden()) redraw = true;
    if (redraw) Redraw();
    return redraw;
}

bool IGraphics::BackgroundCoversSurface() const
{
    // The background counts only while it is still the first control.
    if (!mBackground || mControls.empty() || mControls.front().get() != mBackground) return false;
    if (mBackground->IsHidden()) return false;
    const IBitmap& bitmap = static_cast<const IBitmapControl*>(mBackground)->Bitmap();
    // An image that turns out not to decode draws nothing, so it covers nothing.
    return bitmap.Valid() && bitmap.W >= mWidth && bitmap.FrameHeight() >= mHeight && bitmap.image->Surface();
}

void IGraphics::Redraw()
{
    if (!EnsureSurface()) return;
    // A background that does not cover the surface gets a black fill under it, so pixels from
    // earlier frames never show through.
    if (!BackgroundCoversSurface()) FillRect(IColor(255, 0, 0, 0), IRect(0, 0, mWidth, mHeight), nullptr);
    // Controls draw in list order, then the text entry, tooltip, menu and message, so each later
    // part lies on top.
    for (auto& control : mControls)
        if (!control->IsHidden()) control->Render(*this);
    if (mTextEntry.Active()) mTextEntry.Draw(*this);
    if (mTooltip.shown) DrawTooltip();
    if (mPopup.Open()) mPopup.Draw(*this);
    if (!mMessage.empty()) DrawMessage();
    cairo_surface_flush(mSurface);
    mSurfaceFresh = false;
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
    // The box is the text plus 4 pixels on each side, and its height is the text size plus 5.
    const int w = MeasureText(style, text) + 8;
    const int h = style.size + 5;
    int x = mTooltip.x + 12;
    int y = mTooltip.y + 20;
    // The box sits 12 pixels right of and 20 below the pointer. It moves left when it would cross
    // the right edge: width 400, pointer at 380 and box width 60 give 392, then 340. It flips
    // above the pointer at the bottom edge and is finally clamped to 0.
    if (x + w > mWidth) x = mWidth - w;
    if (y + h > mHeight) y = mTooltip.y - h - 4;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    const IRect box(x, y, x + w, y + h);
    FillRect(IColor(255, 255, 255, 225), box);
    // Right and bottom are exclusive, so the outline is drawn one pixel inside the box.
    DrawRect(IColor(255, 0, 0, 0), IRect(box.L, box.T, box.R - 1, box.B - 1));
    DrawText(style, text, IRect(box.L + 4, box.T + 2, box.R - 4, box.B));
}

void IGraphics::DrawMessage()
{
    const IText style(13, IColor(255, 255, 255, 255), "Arial", IText::Style::Normal, IText::Align::Center, 0,
                      IText::Quality::NonAntiAliased);
    // The width is capped at the surface's width and the box is centred: text 176 wide on a
    // surface 400 wide gives w 200 and x 100.
    const int w = std::min(MeasureText(style, mMessage.c_str()) + 24, mWidth);
    const int h = style.size + 12;
    const int x = (mWidth - w) / 2, y = (mHeight - h) / 2;
    const IRect box(x, y, x + w, y + h);
    FillRect(IColor(235, 30, 30, 30), box);
    DrawRect(IColor(255, 200, 200, 200), IRect(box.L, box.T, box.R - 1, box.B - 1));
    DrawText(style, mMessage.c_str(), IRect(box.L, box.T + 6, box.R, box.B));
}
