/*
 * Stands in for the platform's file dialogs and web opening. Each request is recorded. A started
 * file dialog waits until a tick answers it from the scripted queue, and web requests take
 * scripted results, or true once those run out.
 */
#include "ScriptedServices.h"

namespace Morvane::Testing {

IPlatformServices::DialogStart ScriptedPlatformServices::StartFileDialog(const FileDialogRequest& request,
                                                                         FileDialogDone done)
{
    if (mNoProgram) return DialogStart::NoProgram;
    // Only one dialog may be pending, so a second start is refused and not recorded.
    if (mDone) return DialogStart::Failed;
    fileRequests.push_back(FileRequest{request.action, request.fileName, request.folder, request.extensions});
    mDone = std::move(done);
    return DialogStart::Started;
}

void ScriptedPlatformServices::CancelFileDialog()
{
    if (!mDone) return;
    mDone = nullptr;
    ++cancelledDialogs;
}

void ScriptedPlatformServices::OnTick()
{
    if (!mDone || mFileAnswers.empty()) return;
    const std::optional<std::string> answer = std::move(mFileAnswers.front());
    mFileAnswers.pop_front();
    FileDialogDone done = std::move(mDone);
    // Cleared before the call, so the callback can start a new dialog.
    mDone = nullptr;
    done(answer.value_or(std::string()), std::string());
}

bool ScriptedPlatformServices::OpenWebAddress(const char* url)
{
    webRequests.emplace_back(url ? url : "");
    if (mWebResults.empty()) return true;
    const bool result = mWebResults.front();
    mWebResults.pop_front();
    return result;
}

} // namespace Morvane::Testing
