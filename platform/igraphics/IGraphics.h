#pragma once

#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGeometry.h"
#include "platform/igraphics/IGraphicsContext.h"
#include "platform/igraphics/IGraphicsOverlays.h"
#include "platform/igraphics/IGraphicsWindow.h"
#include "platform/igraphics/IPlatformServices.h"
#include "platform/igraphics/IPopupMenu.h"
#include "platform/igraphics/IText.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IGraphicsHost;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

// The editor's graphics context: it owns the controls, draws them in list order
// into an offscreen ARGB32 image, dispatches mouse and key events and draws popup
// menus, the text entry field and tooltips inside the same image. A window layer
// (x11/X11Window) shows the image and feeds the events and the timer; tests do
// the same directly (the graphics test driver). Menus, text entry and file
// dialogs never wait inside a call: see the modal parts below.
//
// The plug-in framework owns it through IGraphicsContext once it is attached.
//
// Threads: controls are added on the thread that builds the editor, before any
// other thread uses the context. Afterwards the editor thread runs events, ticks
// and drawing; any thread may set control values, texts, tooltips and dirty marks
// (ApplyParameterToControls included).
class IGraphics : public IGraphicsContext {
public:
    static constexpr int kDefaultTooltipDelayTicks = 12;

    IGraphics(IGraphicsHost* host, int width, int height, int fps);
    ~IGraphics() override;
    IGraphics(const IGraphics&) = delete;
    IGraphics& operator=(const IGraphics&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int FPS() const { return mFps; }
    IGraphicsHost* Host() const { return mHost; }

    // The image with that id from the module's images, decoded once per process.
    // The name only has to end in ".png" (any case); otherwise, or when the id has
    // no image, the bitmap is empty and draws nothing.
    IBitmap LoadResourceBitmap(int id, const char* name, int frames = 1);

    // Takes ownership; returns the control's index (its position in the list), or
    // -1 for null or a control that a context already owns.
    int AddControl(IControl* control);
    // A bitmap control at (0, 0) without parameter, drawn by plain copy, put first.
    int InsertBackground(const IBitmap& bitmap);
    int NControls() const { return static_cast<int>(mControls.size()); }
    IControl* GetControl(int index) const;
    // Sets value on every control bound to the parameter; normalized false means
    // value is in the parameter's own units and the host converts it.
    void ApplyParameterToControls(int paramIdx, double value, bool normalized);
    // The plug-in framework's form: the value is normalized.
    void ApplyParameterToControls(int paramIdx, double normalizedValue) override
    {
        ApplyParameterToControls(paramIdx, normalizedValue, true);
    }
    void SetAllControlsDirty();

    void SetMouseOverEnabled(bool on) { mMouseOverEnabled = on; }
    bool MouseOverEnabled() const { return mMouseOverEnabled; }
    void SetTooltipsEnabled(bool on);
    bool TooltipsEnabled() const { return mTooltipsEnabled; }
    void SetTooltipDelayTicks(int ticks) { mTooltipDelayTicks = ticks < 0 ? 0 : ticks; }

    // ---- The window and the services ---------------------------------------
    // The window that shows the context (not owned), nullptr when it closed.
    // Closing ends whatever modal part is open (as CancelModal does) and frees
    // the surface: an instance whose editor is closed keeps no pixels.
    void SetWindow(IGraphicsWindow* window);
    IGraphicsWindow* Window() const { return mWindow; }
    // Dialogs and web addresses (not owned). Replacing the services (or setting
    // none) ends an open file dialog as cancelled.
    void SetPlatformServices(IPlatformServices* services);
    IPlatformServices* PlatformServices() const { return mServices; }

    // ---- Modal parts ----------------------------------------------------------
    // None of these waits: each opens, returns at once, the editor keeps drawing,
    // and the result arrives later on the user-interface thread (during an event
    // or a tick) as a completion. A completion may open the next modal part.

    // The chosen menu: the menu or submenu that holds the chosen item, with its
    // ChosenItemIdx() set (every other menu of the tree has -1); nullptr when
    // the menu closed without a choice.
    using PopupMenuDone = std::function<void(IPopupMenu* chosen)>;
    // The chosen path and its folder; both empty when the user cancelled, no
    // dialog program exists, another dialog was open or the editor closed.
    using FileDialogDone = std::function<void(const std::string& path, const std::string& folder)>;

    // Opens the menu below rect (above it when there is no room) and returns at
    // once. done runs once: when an item is chosen, or with nullptr on Escape, a
    // click outside, the user leaving the host (OnFocusLost), another menu
    // opening or the editor closing. While it is open every button press
    // belongs to it and none reaches a control.
    void ShowPopupMenu(IPopupMenu& menu, const IRect& rect, PopupMenuDone done);
    // Opens an editable field over rect and asks for the keyboard focus. Enter
    // hands the text to control->AcceptEnteredText; Escape, a click elsewhere,
    // the user leaving the host or the editor closing drop it.
    void ShowTextEntry(IControl* control, const IText& style, const IRect& rect, const char* initialText);
    // Starts the dialog and returns at once. fileName is the suggestion (a bare
    // name or a path); an empty folder means the folder of the last choice, else
    // the services' default. One dialog at a time. When no dialog program
    // exists, a short message shows in the window.
    void ShowFileDialog(EFileAction action, const char* fileName, const char* folder, const char* extensions,
                        FileDialogDone done);
    // Starts the browser and returns at once; "https://" goes in front of an
    // address without a scheme. true when a browser was started.
    bool OpenWebAddress(const char* url);

    // Ends every open modal part: the menu with no choice, the text entry
    // dropped, the file dialog cancelled; their completions run now.
    void CancelModal();
    // The user left the host for another application (the window decides
    // that; focus moving between the editor and the host's own windows is
    // not it): an open text entry is dropped, an open menu closes without a
    // choice. (The window asks for the keys while either is open.)
    void OnFocusLost();

    bool ModalActive() const { return mPopup.Open(); }
    bool FileDialogOpen() const { return static_cast<bool>(mFileDone); }
    // Where item index of the open menu at level (0 the menu, 1 its open submenu, ...)
    // lies; false when there is no such item.
    bool PopupItemRect(int level, int index, IRect& rect) const { return mPopup.ItemRect(level, index, rect); }
    bool PopupLevelRect(int level, IRect& rect) const { return mPopup.LevelRect(level, rect); }
    bool TextEntryActive() const { return mTextEntry.Active(); }
    const std::string& TextEntryText() const { return mTextEntry.Text(); }
    bool TooltipShown() const { return mTooltip.shown; }
    // A short notice drawn over the editor for a few seconds ("" while none).
    const std::string& MessageText() const { return mMessage; }
    void ShowMessage(const char* text);

    // Events from the window (or tests), in surface coordinates.
    void OnMouseDown(int x, int y, const IMouseMod& mod);
    void OnMouseDoubleClick(int x, int y, const IMouseMod& mod);
    void OnMouseUp(int x, int y, const IMouseMod& mod);
    // A move; while a control holds the press it is a drag.
    void OnMouseMove(int x, int y, const IMouseMod& mod);
    void OnMouseWheel(int x, int y, const IMouseMod& mod, double notches);
    void OnMouseOut();
    bool OnKeyDown(IKey key);
    void OnTextInput(const char* utf8);

    // The timer: runs the completions that wait for it, then redraws the whole
    // surface when a visible control is dirty or an overlay changed; true when
    // it drew.
    bool OnTick();
    void Redraw();
    int RedrawCount() const { return mRedrawCount; }

    // The topmost control at the point that takes mouse events; -1 for none.
    int ControlIndexAt(int x, int y) const;
    IControl* CapturedControl() const { return mCapture; }
    IControl* HoverControl() const { return mHover; }

    // Drawing for the controls' Render. A null blend is plain blending at weight 1.
    void DrawBitmap(const IBitmap& bitmap, const IRect& dest, int srcX, int srcY, const IBlend* blend = nullptr);
    // The frame, clamped into the strip, with its top-left corner at dest's.
    void DrawBitmapFrame(const IBitmap& bitmap, const IRect& dest, int frame, const IBlend* blend = nullptr);
    // A one-pixel line without anti-aliasing, both end points included; the end
    // points are truncated to whole pixels and the line is clipped to the surface.
    void DrawLine(const IColor& color, double x1, double y1, double x2, double y2, const IBlend* blend = nullptr);
    // Fills the pixels of rect (right and bottom exclusive).
    void FillRect(const IColor& color, const IRect& rect, const IBlend* blend = nullptr);
    // Outlines the rectangle through its corner points (L, T) and (R, B), both included.
    void DrawRect(const IColor& color, const IRect& rect, const IBlend* blend = nullptr);
    void FillTriangle(const IColor& color, int x1, int y1, int x2, int y2, int x3, int y3,
                      const IBlend* blend = nullptr);
    // One line of text in the style, top-aligned in rect, aligned left, centre or
    // right, not clipped to rect. Empty text draws nothing and returns false.
    bool DrawText(const IText& style, const char* text, const IRect& rect);
    // Width of the text in the style, in pixels.
    int MeasureText(const IText& style, const char* text);

    // The surface is made at its first use (the first draw, or the window
    // handing its memory over), not with the context.
    cairo_surface_t* Surface();
    bool HasSurface() const { return mSurface != nullptr; }
    // Draws into memory the window provides (stride bytes per row, at least
    // Width() * 4), such as a shared-memory segment the server reads, instead of
    // memory of its own; nullptr goes back to its own. The next tick redraws all.
    void UseSurfaceMemory(unsigned char* data, int stride);
    // The surface's pixels as drawn so far (premultiplied ARGB32 rows of stride
    // bytes); nullptr when it cannot be made.
    const unsigned char* SurfacePixels(int& stride);
    // Frees the surface; the next draw makes a new one.
    void ReleaseSurface();
    // Premultiplied ARGB32 pixel at (x, y); 0 outside.
    std::uint32_t PixelAt(int x, int y);
    bool SavePng(const char* path);

    void MarkLayoutChanged() { mLayoutChanged.store(true, std::memory_order_release); }

private:
    int PressControl(int x, int y, const IMouseMod& mod, bool doubleClick);
    void ReleaseCapture(int x, int y, const IMouseMod& mod);
    void UpdateHover(int x, int y);
    void SetHover(IControl* control);
    void HideTooltip();
    void StepTooltip();
    void DrawTooltip();
    void BlendPixel(int x, int y, std::uint32_t premultiplied, std::uint32_t alpha);
    void PrepareSource(const IColor& color, const IBlend* blend);
    bool BackgroundCoversSurface() const;
    bool EnsureSurface();
    void Post(std::function<void()> completion);
    void RunPosted();
    void FinishMenu();
    void FinishFileDialog(const std::string& path);
    void CloseTextEntry();
    void UpdateKeyboardFocus();
    void DrawMessage();

    IGraphicsHost* mHost;
    int mWidth, mHeight, mFps;
    cairo_surface_t* mSurface = nullptr;
    cairo_t* mCr = nullptr;
    unsigned char* mSurfaceMemory = nullptr;
    int mSurfaceStride = 0;
    bool mSurfaceFresh = false;
    std::vector<std::unique_ptr<IControl>> mControls;
    IControl* mBackground = nullptr;

    IGraphicsWindow* mWindow = nullptr;
    bool mFocusHeld = false;
    IPlatformServices* mServices = nullptr;
    PopupMenuDone mMenuDone;
    FileDialogDone mFileDone;
    std::string mLastFolder;
    std::vector<std::function<void()>> mPosted;
    std::string mMessage;
    int mMessageTicks = 0;

    bool mMouseOverEnabled = false;
    bool mTooltipsEnabled = false;
    int mTooltipDelayTicks = kDefaultTooltipDelayTicks;

    int mMouseX = -1, mMouseY = -1;
    IControl* mCapture = nullptr;
    int mCaptureParam = -1;
    IControl* mHover = nullptr;

    struct TooltipState {
        IControl* control = nullptr;
        int ticks = 0;
        bool shown = false;
        int x = 0, y = 0;
    } mTooltip;

    Morvane::PopupMenuView mPopup;
    Morvane::TextEntryView mTextEntry;

    std::atomic<bool> mLayoutChanged{true};
    std::atomic<bool> mOverlayChanged{false};
    int mRedrawCount = 0;
};
