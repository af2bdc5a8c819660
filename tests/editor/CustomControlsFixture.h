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
class CustomControlsFixture : public ::testing::Test {
protected:
    CustomControlsFixture() : graphics(&host, 580, 750, 25), driver(graphics)
    {
        UseModuleImages();
        graphics.SetPlatformServices(&services);
        graphics.SetMouseOverEnabled(true);
    }

    // Runs open (a click that opens a popup menu), then picks the item at
    // path: {3} item 3, {12, 0} item 0 of item 12's submenu. An empty path,
    // or one that chooses nothing, closes the menu without a choice. Then a
    // tick, which answers a file dialog that the choice opened.
    void OpenAndChoose(const std::function<void()>& open, const std::vector<int>& path)
    {
        open();
        ASSERT_TRUE(graphics.ModalActive()) << "no menu opened";
        if (!path.empty()) driver.ChooseMenuItem(path);
        if (graphics.ModalActive()) driver.Key(IKey::Escape);
        driver.Tick();
    }

    RecordingHost host;
    ScriptedPlatformServices services;
    IGraphics graphics;
    GraphicsTestDriver driver;
};

} // namespace Morvane::Testing
