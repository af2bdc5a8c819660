/*
 * A file-selector button. A press asks the graphics context for a dialog and marks the button
 * open. The completion, which the context runs later, stores the name and folder, toggles the
 * value, marks the button done, pushes the value and calls OnDialogDone. The state decides which
 * frame Render draws.
 */
#include "platform/igraphics/IFileSelectorControl.h"

#include "platform/igraphics/IGraphics.h"

IFileSelectorControl::IFileSelectorControl(const IRect& rect, const IBitmap& bitmap, EFileAction action,
                                           const char* folder, const char* extensions)
    : IBitmapControl(rect, bitmap), mAction(action), mFolder(folder ? folder : ""),
      mExtensions(extensions ? extensions : "")
{
    mHandlesMouse = true;
}

void IFileSelectorControl::HandleMouseDown(int, int, const IMouseMod&)
{
    IGraphics* g = Graphics();
    if (!g || mState == State::DialogOpen) return;
    mState = State::DialogOpen;
    // No push: this only redraws to show the open frame, without sending a value to the plug-in.
    MarkDirty(false);
    g->ShowFileDialog(mAction, mFileName.c_str(), mFolder.c_str(), mExtensions.c_str(),
                      [this](const std::string& path, const std::string& folder) {
                          mFileName = path;
                          // A cancelled dialog gives an empty folder, which keeps the previous
                          // folder.
                          if (!folder.empty()) mFolder = folder;
                          // Adding 1 toggles the value: 0 becomes 1, and 1 becomes 2, which is
                          // above 1 and wraps to 0.
                          const double next = Value() + 1.0;
                          SetValue(next > 1.0 ? 0.0 : next);
                          mState = State::Done;
                          MarkDirty(true);
                          OnDialogDone();
                      });
}

bool IFileSelectorControl::Render(IGraphics& g)
{
    const IBlend blend = DrawBlend();
    // A strip with a single frame draws frame 0 even while the dialog is open.
    const int frame = mState == State::DialogOpen && mBitmap.Frames() >= 2 ? 1 : 0;
    g.DrawBitmapFrame(mBitmap, mRect, frame, &blend);
    return true;
}
