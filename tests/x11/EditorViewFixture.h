#pragma once

#include "TestEditorPlug.h"
#include "X11HostFixture.h"

#include "platform/igraphics/x11/X11Window.h"
#include "platform/iplug/IPlugVST3View.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace SkarnTest {

// One Xvfb per test, a host with its windows and run loop, and an instance of
// the test plug-in whose view the test attaches through the VST 3 interfaces.
class EditorViewTest : public X11HostTest {
protected:
    void SetUp() override
    {
        X11HostTest::SetUp();
        if (HasFatalFailure()) return;
        plug = NewPlug();
    }
    void TearDown() override
    {
        for (auto* v : views) {
            v->removed();
            v->release();
        }
        views.clear();
        for (auto* p : plugs) {
            p->terminate();
            static_cast<Steinberg::Vst::IEditController*>(p)->release();
        }
        plugs.clear();
        X11HostTest::TearDown();
    }

    TestEditorPlug* NewPlug()
    {
        auto* p = new TestEditorPlug;
        p->initialize(nullptr);
        p->setComponentHandler(&handler);
        plugs.push_back(p);
        return p;
    }

    // Creates the plug-in's view, gives it the frame and attaches it to the
    // container (the host's first one by default); the view, or nullptr when
    // attaching failed.
    IPlugVST3View* Attach(TestEditorPlug* p = nullptr, xcb_window_t container = 0)
    {
        p = p ? p : plug;
        auto* view = static_cast<IPlugVST3View*>(p->createView(Steinberg::Vst::ViewType::kEditor));
        if (!view) return nullptr;
        views.push_back(view);
        view->setFrame(&frame);
        const auto parent = static_cast<std::uintptr_t>(container ? container : host->Container());
        if (view->attached(reinterpret_cast<void*>(parent), Steinberg::kPlatformTypeX11EmbedWindowID) !=
            Steinberg::kResultOk)
            return nullptr;
        return view;
    }
    void Release(IPlugVST3View* view)
    {
        std::erase(views, view);
        view->removed();
        view->release();
    }

    static Morvane::X11Window* WindowOf(IPlugVST3View* view) { return view->EditorWindow().Window(); }

    // Runs the host's loop until the window has shown its first frame.
    void RunUntilShown(IPlugVST3View* view)
    {
        Morvane::X11Window* w = WindowOf(view);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(loop.RunUntil([&] { return w->PresentCount() > 0; })) << "the window never showed a frame";
    }
    // Runs the host's loop until the view is up: its window has shown a frame
    // and the server shows the graphics context's pixels in it (so it is
    // mapped where the pointer can reach it).
    void RunUntilUp(IPlugVST3View* view, IGraphics& g)
    {
        ASSERT_NO_FATAL_FAILURE(RunUntilShown(view));
        ASSERT_TRUE(RunUntilShowsRender(WindowOf(view)->WindowId(), g)) << "the window never showed the render";
    }
    // Runs the host's loop until the window has shown a frame and then nothing
    // new for a while. Only for a test that counts frames from here on: no
    // picture tells it whether the server still has an expose for the new
    // window on its way, whose frame would count.
    void Settle(IPlugVST3View* view)
    {
        Morvane::X11Window* w = WindowOf(view);
        ASSERT_NE(w, nullptr);
        host->Sync();
        ASSERT_TRUE(RunUntilNothingNewIsDrawn(loop, [w] { return w->PresentCount(); }))
            << "the window never came to rest";
    }
    // Runs the host's loop until the window shows the graphics context's
    // pixels; false only when it never does.
    bool RunUntilShowsRender(xcb_window_t window, IGraphics& g)
    {
        return RunUntilWindowShows(loop, *host, window, g.Width(), g.Height(),
                                   [&](const auto& picture) { return PixelsDifferingFromRender(picture, g) == 0; });
    }

    // The window's picture against the graphics context's own pixels; the
    // number of pixels that differ.
    int PixelsDifferingFromRender(xcb_window_t window, IGraphics& g)
    {
        host->Sync();
        return PixelsDifferingFromRender(host->Picture(window, g.Width(), g.Height()), g);
    }
    static int PixelsDifferingFromRender(const std::vector<std::uint32_t>& picture, IGraphics& g)
    {
        return PixelsDiffering(picture, g.Width(), g.Height(), [&g](int x, int y) { return g.PixelAt(x, y); });
    }

    double Param(int id) { return plug->GetParam(id)->GetNormalized(); }

    EditorTestImages images;
    PollRunLoop loop;
    TestPlugFrame frame{&loop};
    RecordingComponentHandler handler;
    TestEditorPlug* plug = nullptr;
    std::vector<TestEditorPlug*> plugs;
    std::vector<IPlugVST3View*> views;
};

} // namespace SkarnTest
