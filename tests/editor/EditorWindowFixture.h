#pragma once

#include "EditRecorder.h"
#include "GraphicsTestDriver.h"
#include "SkarnFxVst3.h"
#include "TestImages.h"
#include "X11HostFixture.h"
#include "platform/igraphics/BitmapCache.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/x11/X11Window.h"
#include "platform/iplug/IPlugVST3View.h"
#include "plugin/SkarnFx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Morvane::Testing {

// A plug-in instance whose own editor shows in a window of the X11 test host,
// on an Xvfb of the test's own, with real pointer input through XTEST.
class EditorWindowFixture : public SkarnTest::X11HostTest {
protected:
    void SetUp() override
    {
        SkarnTest::X11HostTest::SetUp();
        if (HasFatalFailure()) return;
        vst = SkarnTest::NewSkarnFxVst3();
        fx = &SkarnTest::CoreOf(*vst);
        vst->initialize(nullptr);
        vst->setComponentHandler(&handler);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample64, 512, 44100.0};
        vst->setupProcessing(setup);
    }
    void TearDown() override
    {
        if (view) {
            view->removed();
            view->release();
        }
        if (vst) {
            vst->terminate();
            static_cast<Steinberg::Vst::IEditController*>(vst)->release();
        }
        SkarnTest::X11HostTest::TearDown();
    }

    void Attach()
    {
        view = static_cast<IPlugVST3View*>(vst->createView(Steinberg::Vst::ViewType::kEditor));
        ASSERT_NE(view, nullptr);
        view->setFrame(&frame);
        const auto parent = static_cast<std::uintptr_t>(host->Container());
        ASSERT_EQ(view->attached(reinterpret_cast<void*>(parent), Steinberg::kPlatformTypeX11EmbedWindowID),
                  Steinberg::kResultOk);
        X11Window* window = Window();
        ASSERT_NE(window, nullptr);
        PointerToBackground();
        ASSERT_TRUE(loop.RunUntil([&] { return window->PresentCount() > 0 && PixelsDifferingFromTheEditor() == 0; }))
            << "the window never showed the editor";
    }

    X11Window* Window() const { return view->EditorWindow().Window(); }

    // The pointer moves to the bare window background, where nothing hovers
    // and no tooltip shows.
    void PointerToBackground()
    {
        host->MoveTo(576, 746);
        host->Sync();
    }

    IGraphics& Graphics() const { return *fx->EditorGraphics(); }
    const EditorControls& Controls() const { return fx->Editor().Controls(); }
    xcb_window_t EditorWindowId() const { return host->ChildOf(host->Container()); }

    // What the window shows, as 0xRRGGBB rows.
    std::vector<std::uint32_t> WindowPicture() const
    {
        host->Sync();
        return host->Picture(EditorWindowId(), Graphics().Width(), Graphics().Height());
    }

    // Pixels in which the window (or a picture of it) differs from the
    // editor's own picture.
    int PixelsDifferingFromTheEditor() const { return PixelsDifferingFromTheEditor(WindowPicture()); }
    int PixelsDifferingFromTheEditor(const std::vector<std::uint32_t>& picture) const
    {
        IGraphics& g = Graphics();
        return SkarnTest::PixelsDiffering(picture, g.Width(), g.Height(),
                                          [&g](int x, int y) { return g.PixelAt(x, y); });
    }

    using PictureCheck = std::function<bool(const std::vector<std::uint32_t>& picture)>;

    // Runs the loop until the window shows the editor's picture and that
    // picture passes also (when given); false only when it never does.
    bool RunUntilShowsTheEditor(const PictureCheck& also = nullptr)
    {
        IGraphics& g = Graphics();
        return SkarnTest::RunUntilWindowShows(
            loop, *host, EditorWindowId(), g.Width(), g.Height(), [&](const std::vector<std::uint32_t>& picture) {
                return PixelsDifferingFromTheEditor(picture) == 0 && (!also || also(picture));
            });
    }

    // Writes what the window shows into the build folder, for review.
    void SaveWindowPicture(const std::string& file) const
    {
        const std::vector<std::uint32_t> picture = WindowPicture();
        const int w = Graphics().Width();
        if (picture.empty()) return;
        const auto png = EncodePng(w, Graphics().Height(), [&](int x, int y) {
            return 0xFF000000u | picture[static_cast<std::size_t>(y * w + x)];
        });
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    // The window comes to show the editor's picture, and that picture matches
    // the golden image (also written into the build folder). The wait is for
    // the golden picture itself, however late the frame that brings it; when
    // it never comes, the checks after it name what differs and leave the
    // picture and a difference picture in the build folder.
    void ExpectGoldenPicture(const char* name)
    {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".png";
        const std::string golden = std::string(SKARN_EDITOR_GOLDEN_DIR) + "/" + file;
        if (std::getenv("SKARN_UPDATE_GOLDEN")) {
            // The golden image is being made: there is no picture to wait for.
            ASSERT_NO_FATAL_FAILURE(RunUntilNothingNewIsDrawn());
        } else {
            RunUntilShowsGolden(golden);
        }
        EXPECT_EQ(PixelsDifferingFromTheEditor(), 0);
        GraphicsTestDriver driver(Graphics());
        driver.SavePng(file);
        const auto result = driver.CompareWithGolden(golden, kGoldenTolerance, 0, name);
        EXPECT_TRUE(result.matches) << result.message;
    }

    // Runs the loop until the window shows the editor's picture and that is
    // the PNG at path, within the golden images' tolerance; false when the
    // image cannot be read or the window never shows it.
    bool RunUntilShowsGolden(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto golden = DecodePng(bytes.data(), bytes.size());
        if (!golden || !golden->Pixels()) return false;
        if (golden->Width() != Graphics().Width() || golden->Height() != Graphics().Height()) return false;
        return RunUntilShowsTheEditor([&](const std::vector<std::uint32_t>& picture) {
            return SkarnTest::PixelsDiffering(
                       picture, golden->Width(), golden->Height(), [&](int x, int y) { return golden->Pixel(x, y); },
                       kGoldenTolerance) == 0;
        });
    }

    // The window shows a frame and then nothing new for a while. Only where
    // no picture is known to wait for.
    void RunUntilNothingNewIsDrawn()
    {
        X11Window* window = Window();
        ASSERT_TRUE(SkarnTest::RunUntilNothingNewIsDrawn(loop, [window] { return window->PresentCount(); }))
            << "the window never came to rest";
    }

    // Blocks of a sine at frequency f and amplitude a, as the host's audio
    // thread would run them.
    void PlaySine(double frequency, double amplitude, int blocks)
    {
        std::vector<double> inL(512), inR(512), outL(512), outR(512);
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < 512; ++i, ++frames)
                inL[i] = inR[i] = amplitude * std::sin(2.0 * M_PI * frequency * frames / 44100.0);
            double* in[2] = {inL.data(), inR.data()};
            double* out[2] = {outL.data(), outR.data()};
            IMutexLock lock(fx->Mutex());
            fx->ProcessBlock(in, out, 512);
        }
    }

    // How far a colour channel of a golden picture may be off.
    static constexpr int kGoldenTolerance = 8;

    SkarnTest::PollRunLoop loop;
    SkarnTest::TestPlugFrame frame{&loop};
    EditRecorder handler;
    IPlugVST3* vst = nullptr;
    SkarnFx* fx = nullptr; // the core inside vst
    IPlugVST3View* view = nullptr;
    long frames = 0;
};

} // namespace Morvane::Testing
