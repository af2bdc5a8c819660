#pragma once

#include "platform/igraphics/IPlatformServices.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Morvane::Testing {

// File dialogs answer from a queue (an empty queue cancels); web addresses succeed
// or fail as queued (an empty queue succeeds). Every request is recorded.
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

    bool PromptForFile(EFileAction action, std::string& fileName, std::string& folder,
                       const char* extensions) override;
    bool OpenWebAddress(const char* url) override;

    std::vector<FileRequest> fileRequests;
    std::vector<std::string> webRequests;

private:
    std::deque<std::optional<std::string>> mFileAnswers;
    std::deque<bool> mWebResults;
};

// Plays a script into the graphics context while a popup menu is open, one step
// and one tick at a time; a menu still open when the script runs out is closed
// without a choice.
class ScriptedModalPump : public IModalEventPump {
public:
    using Step = std::function<void(IGraphics&)>;

    void Queue(Step step) { mSteps.push_back(std::move(step)); }
    // Moves onto each item of the path in turn (opening its submenus) and clicks
    // the last one: {3} picks item 3, {12, 0} item 0 of the submenu of item 12.
    void QueueChoose(std::vector<int> path);
    void QueueClickOutside();
    void QueueKey(IKey key);

    void RunModal(IGraphics& graphics) override;
    int Runs() const { return mRuns; }
    bool ScriptEmpty() const { return mSteps.empty(); }

private:
    std::deque<Step> mSteps;
    int mRuns = 0;
};

} // namespace Morvane::Testing
