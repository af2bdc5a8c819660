#include "EditorWindowFixture.h"
#include "editor/IMvTabButton.h"

namespace {

using namespace SkarnTest;

// The instance's own editor in a window of the X11 test host, on its own Xvfb.
class EditorInAWindow : public Morvane::Testing::EditorWindowFixture {
protected:
    void ClickTab(const IControl* button)
    {
        const IRect& r = button->Rect();
        host->Click((r.L + r.R) / 2, (r.T + r.B) / 2);
        ASSERT_TRUE(loop.RunUntil([&] { return button->Value() == 1.0; })) << "the click did not arrive";
        PointerToBackground();
    }

    // The window shows exactly the editor's picture.
    void ExpectWindowShowsTheEditor() { EXPECT_EQ(PixelsDifferingFromTheEditor(), 0); }

    // ... and that picture matches the golden image of the tab (also written
    // into the build folder for review).
    void ExpectTabPicture(const char* name) { ExpectGoldenPicture(name); }
};

TEST_F(EditorInAWindow, ShowsEachTabAsItsGoldenPicture)
{
    Attach();
    ExpectTabPicture("editor_plugin_tab");
    ClickTab(Controls().ScopeTabButton);
    EXPECT_EQ(fx->Configuration().VisibleTab(), 1.0);
    ExpectTabPicture("editor_scope_tab");
    ClickTab(Controls().AboutTabButton);
    EXPECT_EQ(fx->Configuration().VisibleTab(), 2.0);
    ExpectTabPicture("editor_about_tab");
}

TEST_F(EditorInAWindow, OpensOnTheStoredTabAndKeepsItAcrossClosing)
{
    fx->Configuration().SetVisibleTab(2.0);
    Attach();
    EXPECT_EQ(Controls().AboutTabButton->Value(), 1.0) << "the visible tab's button is the one lit";
    EXPECT_EQ(Controls().PluginTabButton->Value(), 0.0);
    EXPECT_EQ(Controls().ScopeTabButton->Value(), 0.0);
    EXPECT_TRUE(fx->EditorGraphics()->GetControl(fx->Editor().Tabs().plugin.Indexes().front())->IsHidden());
    ExpectWindowShowsTheEditor();

    ClickTab(Controls().ScopeTabButton);
    view->removed();
    view->release();
    view = nullptr;
    EXPECT_FALSE(fx->EditorGraphics()->HasSurface()) << "a closed editor keeps no pixels";
    Attach();
    EXPECT_EQ(Controls().ScopeTabButton->Value(), 1.0);
    EXPECT_FALSE(fx->EditorGraphics()->GetControl(fx->Editor().Tabs().scope.Indexes().front())->IsHidden());
}

} // namespace
