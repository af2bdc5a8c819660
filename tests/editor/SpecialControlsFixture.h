#pragma once

#include "FakeControllers.h"
#include "TestImages.h"
#include "platform/igraphics/GraphicsFixture.h"

#include "platform/igraphics/IGraphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Morvane::Testing {

// A graphics context with the module's own images, a recording host and
// scripted dialogs, for the editor's own controls on their own.
class SpecialControlsFixture : public ::testing::Test {
protected:
    SpecialControlsFixture() : graphics(&host, 580, 750, 25), driver(graphics)
    {
        UseModuleImages();
        graphics.SetPlatformServices(&services);
        graphics.SetModalEventPump(&pump);
        graphics.SetMouseOverEnabled(true);
    }

    // Runs open (a click that opens a popup menu), then picks the item at
    // path: {3} item 3, {12, 0} item 0 of item 12's submenu. An empty path
    // closes the menu without a choice.
    void OpenAndChoose(const std::function<void()>& open, const std::vector<int>& path)
    {
        if (path.empty())
            pump.QueueKey(IKey::Escape);
        else
            pump.QueueChoose(path);
        open();
    }

    RecordingHost host;
    ScriptedPlatformServices services;
    ScriptedModalPump pump;
    IGraphics graphics;
    GraphicsTestDriver driver;
};

} // namespace Morvane::Testing
