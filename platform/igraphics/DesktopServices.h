#pragma once

#include "platform/igraphics/IPlatformServices.h"

#include <string>
#include <sys/types.h>
#include <vector>

class IEventLoop;

namespace Morvane {

// The desktop's own tools: file dialogs from zenity (kdialog first when
// XDG_CURRENT_DESKTOP names KDE, each the fall-back of the other) and web
// addresses through xdg-open, run as child processes (ChildProcess.h). A
// dialog's answer is read from a pipe that the run loop watches; xdg-open is
// started detached (no child of the host's) and never waited for. When the
// last editor's services go, no child of ours is left to collect.
//
// The window that shows the editor owns one; everything runs on the
// user-interface thread.
class DesktopServices : public IPlatformServices {
public:
    explicit DesktopServices(IEventLoop& loop);
    // Ends an open dialog; its completion never runs. The last of them lets
    // go of every child (LetGoOfChildren).
    ~DesktopServices() override;
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    DialogStart StartFileDialog(const FileDialogRequest& request, FileDialogDone done) override;
    void CancelFileDialog() override;
    bool FileDialogOpen() const override { return mPid > 0; }
    bool OpenWebAddress(const char* url) override;
    void OnTick() override;

private:
    void ReadAnswer();
    void FinishDialog();

    IEventLoop& mLoop;
    pid_t mPid = -1;
    int mOutput = -1;
    std::string mAnswer;
    FileDialogDone mDone;
};

// Where a dialog without a folder of its own starts: the XDG desktop folder
// when it exists, else $HOME.
std::string DefaultDialogFolder();

// The path a dialog is opened at, from the suggested name and folder.
std::string DialogStartPath(const std::string& fileName, const std::string& folder);

// The arguments of the two dialog programs, for an extension list such as
// "mv kvt fxp" and the start path.
std::vector<std::string> ZenityFileArguments(EFileAction action, const std::string& start, const char* extensions);
std::vector<std::string> KdialogFileArguments(EFileAction action, const std::string& start, const char* extensions);

} // namespace Morvane
