#pragma once

#include "platform/igraphics/IGeometry.h"

#include <functional>
#include <string>

// What a file dialog is asked for.
struct FileDialogRequest {
    EFileAction action = EFileAction::Open;
    std::string fileName;   // the suggested name, a bare name or a whole path
    std::string folder;     // where the dialog starts; empty: the service's default
    std::string extensions; // blank-separated, such as "mv kvt"
};

// The editor's requests that leave the process: file dialogs and web addresses.
// The real one (DesktopServices) runs the desktop's programs; tests script a
// fake. Nothing here waits: a dialog's answer comes back later, on the
// user-interface thread, through its completion.
class IPlatformServices {
public:
    // The chosen path; empty when the dialog was cancelled or failed, or when
    // its answer was refused, which problem then tells in a few words for the
    // window ("" otherwise).
    using FileDialogDone = std::function<void(const std::string& path, const std::string& problem)>;
    enum class DialogStart {
        Started,   // done runs once, later, unless CancelFileDialog comes first
        NoProgram, // no dialog program exists; done never runs
        Failed     // another dialog is open, or it could not start; done never runs
    };

    // Starts a dialog and returns at once. One dialog at a time.
    virtual DialogStart StartFileDialog(const FileDialogRequest& request, FileDialogDone done) = 0;
    // Ends the open dialog, if any; its completion never runs.
    virtual void CancelFileDialog() = 0;
    virtual bool FileDialogOpen() const = 0;
    // Starts a browser on the address and returns at once; true when one was
    // started. The caller has made the address whole ("https://..." and so on).
    virtual bool OpenWebAddress(const char* url) = 0;
    // The editor's timer tick: finished helper processes are collected here.
    virtual void OnTick() {}

    virtual ~IPlatformServices() = default;
};
