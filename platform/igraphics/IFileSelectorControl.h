#pragma once

#include "platform/igraphics/IBitmapControl.h"

#include <string>

// A bitmap button that runs the file dialog. The press starts the dialog and
// returns at once; when the answer comes (later, on the user-interface thread)
// the name and folder are kept for the next use, the value flips between 0 and
// 1 and OnDialogDone runs. A cancelled dialog leaves the name empty.
class IFileSelectorControl : public IBitmapControl {
public:
    enum class State { Idle = 0, DialogOpen = 1, Done = 2 };

    IFileSelectorControl(const IRect& rect, const IBitmap& bitmap, EFileAction action, const char* folder = "",
                         const char* extensions = "");

    // Starts the dialog (nothing when the control belongs to no graphics
    // context, or its dialog is still open).
    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;
    // The second frame while the dialog is open, else the first.
    bool Render(IGraphics& g) override;

    EFileAction Action() const { return mAction; }
    const std::string& FileName() const { return mFileName; }
    void SetFileName(const char* name) { mFileName = name ? name : ""; }
    const std::string& Folder() const { return mFolder; }
    const std::string& Extensions() const { return mExtensions; }
    State DialogState() const { return mState; }

protected:
    // The dialog ended: FileName() holds the choice, empty when cancelled.
    virtual void OnDialogDone() {}

    EFileAction mAction;
    std::string mFileName;
    std::string mFolder;
    std::string mExtensions;
    State mState = State::Idle;
};
