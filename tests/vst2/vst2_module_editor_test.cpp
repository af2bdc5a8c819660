// The plug-in's own editor through the built module, in a window of a host
// under Xvfb: opened on the host's X11 window id, run by idle calls, closed
// and opened again.
#include "Vst2EditorFixture.h"

#include <cstdint>
#include <set>

namespace SkarnTest {
namespace {

class ModuleEditorTest : public Vst2EditorTest {
protected:
    // Idle calls until the window shows the editor's artwork, not a blank
    // window.
    bool IdleUntilTheArtworkShows()
    {
        return IdleUntil([&] { return ColoursShown() > 16u; });
    }
    // How many colours the editor's window shows.
    std::size_t ColoursShown()
    {
        host->Sync();
        const xcb_window_t child = host->ChildOf(host->Container());
        const std::vector<std::uint32_t> pixels = host->Picture(child, 580, 750);
        return std::set<std::uint32_t>(pixels.begin(), pixels.end()).size();
    }
};

TEST_F(ModuleEditorTest, OpensRunsClosesAndOpensAgain)
{
    ASSERT_TRUE(plugin->Effect()->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(plugin->Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 580);
    EXPECT_EQ(rect->bottom - rect->top, 750);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(Open(), 1);
        EXPECT_NE(host->ChildOf(host->Container()), 0u);
        EXPECT_TRUE(IdleUntilTheArtworkShows());
        plugin->Dispatch(effEditClose);
        host->Sync();
        EXPECT_EQ(host->ChildOf(host->Container()), 0u);
        plugin->Dispatch(effEditIdle); // harmless while closed
    }
    ERect* again = nullptr;
    plugin->Dispatch(effEditGetRect, 0, 0, &again);
    EXPECT_EQ(again, rect) << "the rectangle lives as long as the instance";
}

// The instance goes while its editor is open.
TEST_F(ModuleEditorTest, ClosingTheInstanceWithTheEditorOpen)
{
    ASSERT_EQ(Open(), 1);
    ASSERT_TRUE(IdleUntilTheArtworkShows());
    plugin.reset();
    host->Sync();
    EXPECT_EQ(host->ChildOf(host->Container()), 0u);
}

} // namespace
} // namespace SkarnTest
