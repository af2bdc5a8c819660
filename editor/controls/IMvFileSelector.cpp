/*
 * Opens a non-blocking file dialog on a click and, when the dialog answers, passes the chosen path
 * to the file controller for loading or saving. HandleMouseDown and the dialog callback
 * TakeChosenFile share mState: DialogOpen turns away further clicks until the answer sets Done.
 */
#include "editor/controls/IMvFileSelector.h"

#include "editor/interfaces/ISkarnFileController.h"
#include "editor/menus/AsyncModal.h"
#include "platform/igraphics/IGraphics.h"

IMvFileSelector::IMvFileSelector(int x, int y, const IBitmap& bitmap, EFileAction action, const char* extensions,
                                 Morvane::ISkarnFileController* files)
    : IFileSelectorControl(IRect(x, y, x + bitmap.W, y + bitmap.FrameHeight()), bitmap, action, "", extensions),
      mFiles(files)
{
}

void IMvFileSelector::HandleMouseDown(int, int, const IMouseMod&)
{
    IGraphics* g = Graphics();
    // A click while the dialog is still open is ignored, so no more than one dialog and one
    // pending callback exist at a time.
    if (!g || !mFiles || mState == State::DialogOpen) return;
    mState = State::DialogOpen;
    MarkDirty(false);
    Morvane::ShowFileDialogThen(
        *g, mAction, mFileName.c_str(), mFolder.c_str(), mExtensions.c_str(),
        [this](const std::string& path, const std::string& folder) { TakeChosenFile(path, folder); });
}

void IMvFileSelector::TakeChosenFile(const std::string& path, const std::string& folder)
{
    // Toggles the control's value between 0 and 1 on every answer, cancel included; any value
    // above 0 wraps to 0.
    const double next = Value() + 1.0;
    SetValue(next > 1.0 ? 0.0 : next);
    mState = State::Done;
    MarkDirty(true);
    // A cancel arrives as an empty path. The state has already been reset above, so the button
    // works again.
    if (path.empty() || !mFiles) return;
    mFileName = path;
    mFolder = folder;
    // A plain substring test: "song.fxp.mv" also counts as a .fxp file.
    const bool fxp = path.find(".fxp") != std::string::npos;
    if (mAction == EFileAction::Save) {
        if (fxp)
            mFiles->SaveFxpFile(path);
        else
            mFiles->SaveProgramFile(path);
    } else {
        if (fxp)
            mFiles->LoadFxpFile(path);
        else
            mFiles->LoadProgramFile(path);
    }
}
