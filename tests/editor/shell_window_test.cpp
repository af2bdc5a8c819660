#include "GraphicsTestDriver.h"
#include "X11TestHost.h"
#include "XvfbServer.h"
#include "editor/IMvTabButton.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/x11/X11Window.h"
#include "platform/iplug/IPlugVST3View.h"
#include "SkarnFxVst3.h"
#include "plugin/SkarnFx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace SkarnTest;

// The instance's own editor in a window of the X11 test host, on its own Xvfb.
class EditorInAWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        xvfb = std::make_unique<XvfbServer>();
        ASSERT_TRUE(xvfb->Running()) << "Xvfb did not start";
        host = std::make_unique<X11TestHost>();
        ASSERT_TRUE(host->Connected());
        vst = NewSkarnFxVst3();
        fx = &CoreOf(*vst);
        vst->initialize(nullptr);
    }
    void TearDown() override
    {
        if (view) {
            view->removed();
            view->release();
        }
        vst->terminate();
        static_cast<Steinberg::Vst::IEditController*>(vst)->release();
        host.reset();
        xvfb.reset();
    }

    void Attach()
    {
        view = static_cast<IPlugVST3View*>(vst->createView(Steinberg::Vst::ViewType::kEditor));
        ASSERT_NE(view, nullptr);
        view->setFrame(&frame);
        const auto parent = static_cast<std::uintptr_t>(host->Container());
        ASSERT_EQ(view->attached(reinterpret_cast<void*>(parent), Steinberg::kPlatformTypeX11EmbedWindowID),
                  Steinberg::kResultOk);
        Morvane::X11Window* window = view->EditorWindow().Window();
        ASSERT_NE(window, nullptr);
        loop.RunUntil([&] { return window->PresentCount() > 0; });
        Rest();
    }

    Morvane::X11Window* Window() const { return view->EditorWindow().Window(); }

    // The pointer rests on the bare window background, where nothing hovers
    // and no tooltip shows, until the window has shown nothing new for a
    // few ticks, however slowly the machine runs.
    void Rest()
    {
        host->MoveTo(576, 746);
        for (int tries = 0; tries < 50; ++tries) {
            const int presents = Window()->PresentCount();
            loop.RunFor(150);
            if (Window()->PresentCount() == presents) return;
        }
    }

    void ClickTab(const IControl* button)
    {
        const IRect& r = button->Rect();
        host->Click((r.L + r.R) / 2, (r.T + r.B) / 2);
        ASSERT_TRUE(loop.RunUntil([&] { return button->Value() == 1.0; })) << "the click did not arrive";
        Rest();
    }

    // The window shows exactly the editor's picture.
    void ExpectWindowShowsTheEditor()
    {
        IGraphics& g = *fx->EditorGraphics();
        host->Sync();
        const xcb_window_t window = host->ChildOf(host->Container());
        const auto picture = host->Picture(window, g.Width(), g.Height());
        ASSERT_EQ(picture.size(), static_cast<std::size_t>(g.Width() * g.Height()));
        int differ = 0;
        for (int y = 0; y < g.Height(); ++y)
            for (int x = 0; x < g.Width(); ++x)
                if ((g.PixelAt(x, y) & 0xFFFFFFu) != picture[static_cast<std::size_t>(y * g.Width() + x)]) ++differ;
        EXPECT_EQ(differ, 0);
    }

    // ... and that picture matches the golden image of the tab (also written
    // into the build folder for review).
    void ExpectTabPicture(const char* name)
    {
        SCOPED_TRACE(name);
        ExpectWindowShowsTheEditor();
        Morvane::Testing::GraphicsTestDriver driver(*fx->EditorGraphics());
        const std::string file = std::string(name) + ".png";
        driver.SavePng(file);
        const auto result = driver.CompareWithGolden(std::string(SKARN_EDITOR_GOLDEN_DIR) + "/" + file, 8, 0, name);
        EXPECT_TRUE(result.matches) << result.message;
    }

    const Morvane::EditorControls& Controls() const { return fx->Editor().Controls(); }

    std::unique_ptr<XvfbServer> xvfb;
    std::unique_ptr<X11TestHost> host;
    PollRunLoop loop;
    TestPlugFrame frame{&loop};
    IPlugVST3* vst = nullptr;
    SkarnFx* fx = nullptr;  // the core inside vst
    IPlugVST3View* view = nullptr;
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
