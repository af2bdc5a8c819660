#pragma once

#include "platform/igraphics/IPlatformServices.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace Morvane::Testing {

// A stand-in for the desktop: every request is recorded. An open file dialog
// takes the answer at the front of the queue at the next tick (a path, or a
// cancel); while the queue is empty it stays open, like a user who has not
// answered yet. Web addresses succeed or fail as queued (an empty queue
// succeeds).
class ScriptedPlatformServices : public IPlatformServices {
public:
    struct FileRequest {
        EFileAction action;
        std::string fileName;
        std::string folder;
        std::string extensions;
    };

    void QueueFileChoice(const char* path) { mFileAnswers.emplace_back(std::string(path ? path : "")); }
    void QueueFileCancel() { mFileAnswers.emplace_back(std::nullopt); }
    void QueueWebResult(bool opened) { mWebResults.push_back(opened); }
    // Dialogs then fail to start as when neither dialog program exists.
    void SetNoDialogProgram(bool missing) { mNoProgram = missing; }

    DialogStart StartFileDialog(const FileDialogRequest& request, FileDialogDone done) override;
    void CancelFileDialog() override;
    bool FileDialogOpen() const override { return static_cast<bool>(mDone); }
    bool OpenWebAddress(const char* url) override;
    void OnTick() override;

    std::vector<FileRequest> fileRequests;
    std::vector<std::string> webRequests;
    int cancelledDialogs = 0;

private:
    std::deque<std::optional<std::string>> mFileAnswers;
    std::deque<bool> mWebResults;
    FileDialogDone mDone;
    bool mNoProgram = false;
};

} // namespace Morvane::Testing
