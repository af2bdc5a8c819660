/*
 * Tests the preset buttons of an instance wrapped in its VST 3 adapter, with a component handler
 * that records every edit the host is told of. The fixture initializes the adapter with no host
 * context, installs the recording handler and terminates the adapter when it is destroyed. Tests
 * find a preset switch by direction, click its centre through the driver and then count the
 * recorded program notices. A second test loads a program file straight through the instance and
 * checks that the host heard of it.
 */
#include "InstanceFixture.h"
#include "TestFiles.h"
#include "Vst3TestHost.h"
#include "editor/controls/IMvPresetSwitch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Morvane::Testing {
namespace {

// The instance in its VST 3 adapter with a host that records what it is told.
class ProgramButtonsWithAHost : public InstanceFixture {
protected:
    ProgramButtonsWithAHost()
    {
        vst->initialize(nullptr);
        // The handler is a member of this class, so it is already constructed here and is
        // destroyed only after the destructor body has run terminate.
        vst->setComponentHandler(&handler);
    }
    ~ProgramButtonsWithAHost() override { vst->terminate(); }

    // Returns the first preset switch whose direction matches, scanning controls in index order,
    // or nullptr when there is none; the tests assert against that before clicking.
    IMvPresetSwitch* Button(int direction) const
    {
        for (int i = 0; i < graphics.NControls(); ++i)
            if (auto* button = dynamic_cast<IMvPresetSwitch*>(graphics.GetControl(i)))
                if (button->Direction() == direction) return button;
        return nullptr;
    }

    void Click(const IControl& control)
    {
        const IRect& r = control.Rect();
        // Integer halving picks the centre, e.g. L=170 and R=250 give x=210.
        driver.Click((r.L + r.R) / 2, (r.T + r.B) / 2);
        // One tick after each click, so the test reads the instance only after the driver has run
        // once past the click.
        driver.Tick();
    }

    // Program changes the host was told of.
    int ProgramNotices()
    {
        // Program notices are edits of kind 'p' that carry the id one past the parameter count.
        const auto id = static_cast<Steinberg::Vst::ParamID>(fx->NParams() + 1);
        const auto edits = handler.Edits();
        return static_cast<int>(
            std::count_if(edits.begin(), edits.end(), [&](const auto& e) { return e.kind == 'p' && e.id == id; }));
    }

    SkarnTest::RecordingComponentHandler handler;
};

// From index 0, 99 clicks on next reach 99, each with one notice. A 100th click stays at 99 but
// still adds a notice, and previous then steps back to 98.
TEST_F(ProgramButtonsWithAHost, StepThroughAllHundredProgramsAndTellTheHostEachTime)
{
    IMvPresetSwitch* next = Button(IMvPresetSwitch::kNext);
    IMvPresetSwitch* previous = Button(IMvPresetSwitch::kPrevious);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, nullptr);
    for (int i = 1; i < 100; ++i) {
        Click(*next);
        ASSERT_EQ(fx->GetCurrentPresetIndex(), i);
    }
    EXPECT_EQ(ProgramNotices(), 99);
    Click(*next);
    EXPECT_EQ(fx->GetCurrentPresetIndex(), 99) << "no wrap-around";
    EXPECT_EQ(ProgramNotices(), 100) << "the host is told all the same";
    Click(*previous);
    EXPECT_EQ(fx->GetCurrentPresetIndex(), 98);
}

TEST_F(ProgramButtonsWithAHost, ALoadedProgramFileIsToldToTheHostAfterTheMutexIsReleased)
{
    SkarnTest::TempFolder folder("editor-host");
    const std::string path = folder.PathOf("loaded.mv");
    SkarnTest::WriteFileText(path, "Name = Loaded;\nInputVolume = 0.25;\n");
    // Clearing first leaves only the load's own notices to count.
    handler.Clear();
    ASSERT_TRUE(fx->LoadProgramFile(path.c_str()));
    EXPECT_EQ(ProgramNotices(), 1);
    const auto edits = handler.Edits();
    EXPECT_TRUE(std::any_of(edits.begin(), edits.end(),
                            [](const auto& e) { return e.kind == 'p' && e.id == 0 && e.value == 0.25; }));
    EXPECT_EQ(fx->GetPresetName(fx->GetCurrentPresetIndex()), "Loaded");
}

} // namespace
} // namespace Morvane::Testing
