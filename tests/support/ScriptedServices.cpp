#include "ScriptedServices.h"

#include "platform/igraphics/IGraphics.h"

namespace Morvane::Testing {

bool ScriptedPlatformServices::PromptForFile(EFileAction action, std::string& fileName, std::string& folder,
                                             const char* extensions)
{
    fileRequests.push_back(FileRequest{action, fileName, folder, extensions ? extensions : ""});
    if (mFileAnswers.empty()) return false;
    std::optional<std::string> answer = std::move(mFileAnswers.front());
    mFileAnswers.pop_front();
    if (!answer) return false;
    fileName = *answer;
    const auto slash = answer->rfind('/');
    if (slash != std::string::npos) folder = answer->substr(0, slash);
    return true;
}

bool ScriptedPlatformServices::OpenWebAddress(const char* url)
{
    webRequests.emplace_back(url ? url : "");
    if (mWebResults.empty()) return true;
    const bool result = mWebResults.front();
    mWebResults.pop_front();
    return result;
}

void ScriptedModalPump::QueueChoose(std::vector<int> path)
{
    for (std::size_t level = 0; level < path.size(); ++level) {
        const bool last = level + 1 == path.size();
        const int lv = static_cast<int>(level);
        const int index = path[level];
        Queue([lv, index, last](IGraphics& g) {
            IRect r;
            if (!g.PopupItemRect(lv, index, r)) return;
            const int x = (r.L + r.R) / 2, y = (r.T + r.B) / 2;
            g.OnMouseMove(x, y, IMouseMod::None());
            if (last) g.OnMouseDown(x, y, IMouseMod::Left());
        });
    }
}

void ScriptedModalPump::QueueClickOutside()
{
    Queue([](IGraphics& g) {
        for (int x : {0, g.Width() - 1})
            for (int y : {0, g.Height() - 1}) {
                bool covered = false;
                IRect r;
                for (int level = 0; g.PopupLevelRect(level, r); ++level) covered = covered || r.Contains(x, y);
                if (!covered) {
                    g.OnMouseDown(x, y, IMouseMod::Left());
                    return;
                }
            }
    });
}

void ScriptedModalPump::QueueKey(IKey key)
{
    Queue([key](IGraphics& g) { g.OnKeyDown(key); });
}

void ScriptedModalPump::RunModal(IGraphics& graphics)
{
    ++mRuns;
    graphics.OnTick();
    while (graphics.ModalActive() && !mSteps.empty()) {
        Step step = std::move(mSteps.front());
        mSteps.pop_front();
        step(graphics);
        graphics.OnTick();
    }
    if (graphics.ModalActive()) graphics.CancelModal();
}

} // namespace Morvane::Testing
