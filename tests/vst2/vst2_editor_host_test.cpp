// The plug-in's editor in a VST 2 host under Xvfb, as the host sees it: the
// size it reports when it attaches, and which of the host's own changes come
// back to the host once the editor runs (none) against the user's edits in it.
#include "Vst2EditorFixture.h"

#include <cstdint>
#include <thread>

namespace SkarnTest {
namespace {

constexpr int kFilterOnOff = 4;
constexpr int kFilterSwitchX = 57; // the middle of the filter unit's on/off switch
constexpr int kFilterSwitchY = 92;
constexpr int kTempoSyncedProgram = 70;

using EditorHostTest = Vst2EditorTest;

TEST_F(EditorHostTest, AttachingTellsAHostThatCanSizeItsWindowTheEditorSize)
{
    ASSERT_EQ(Open(), 1);
    const std::vector<Vst2Plugin::HostCall> sized = plugin->CallsOf(audioMasterSizeWindow);
    ASSERT_EQ(sized.size(), 1u);
    EXPECT_EQ(sized[0].index, 580);
    EXPECT_EQ(sized[0].value, 750);
    EXPECT_EQ(sized[0].thread, std::this_thread::get_id());
}

TEST_F(EditorHostTest, AHostThatCannotSizeItsWindowIsNotAsked)
{
    plugin->SetCanSizeWindow(false);
    ASSERT_EQ(Open(), 1);
    EXPECT_TRUE(plugin->CallsOf(audioMasterSizeWindow).empty());
}

// A host that knows its tempo restores a session (programs and chunks of its
// own, a tempo-synced program among them), then opens the editor: what the
// plug-in tells it from then on is only the user's edit in the editor.
TEST_F(EditorHostTest, HostChangesAreNotEchoedWhenTheEditorOpens)
{
    auto source = NewPlugin();
    source->Dispatch(effSetProgram, 0, kTempoSyncedProgram);
    const std::vector<std::uint8_t> program = source->GetChunk(false);
    const std::vector<std::uint8_t> bank = source->GetChunk(true);

    plugin->SetTempo(90.0);
    plugin->Prepare(48000.0f, 64);
    std::vector<float> left(64, 0.0f), right(64, 0.0f);
    plugin->Process(left, right);
    ASSERT_EQ(plugin->SetChunk(bank, true), 1);
    plugin->Dispatch(effSetProgram, 0, kTempoSyncedProgram);
    ASSERT_EQ(plugin->SetChunk(program, false), 1);
    plugin->ClearCalls();

    ASSERT_EQ(Open(), 1);
    plugin->Dispatch(effEditIdle);
    host->Click(kFilterSwitchX, kFilterSwitchY);
    ASSERT_TRUE(IdleUntil([&] { return !plugin->CallsOf(audioMasterAutomate).empty(); }));
    for (const Vst2Plugin::HostCall& call : plugin->Calls()) {
        EXPECT_NE(call.opcode, Vst2::kAudioMasterUpdateDisplay) << "a display update for the host's own changes";
        if (call.opcode == audioMasterAutomate || call.opcode == audioMasterBeginEdit ||
            call.opcode == audioMasterEndEdit) {
            EXPECT_EQ(call.index, kFilterOnOff) << "opcode " << call.opcode;
        }
    }
    const std::vector<Vst2Plugin::HostCall> automated = plugin->CallsOf(audioMasterAutomate);
    ASSERT_EQ(automated.size(), 1u);
    EXPECT_EQ(automated[0].opt, plugin->GetParameter(kFilterOnOff));
}

} // namespace
} // namespace SkarnTest
