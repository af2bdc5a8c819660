#include "SkarnFxVst3.h"
#include "Vst3Fixture.h"
#include "Vst3TestHost.h"
#include "X11HostFixture.h"

#include "editor/EditorControls.h"
#include "platform/igraphics/IBitmapControl.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <ostream>
#include <thread>

using namespace SkarnTest;
using namespace Steinberg;

namespace {

// Where the host lets go of the plug-in and unloads its module.
struct UnloadSetup {
    const char* name;
    bool onAnotherThread;
};

void PrintTo(const UnloadSetup& setup, std::ostream* out)
{
    *out << setup.name;
}

// The built VST 3 module loaded with dlopen, its editor in the strict host's
// window and on its run loop; the host closes the editor from inside the
// plug-in's own handler call, lets go of everything and unloads the module.
class ModuleUnloadTest : public WithX11Host<::testing::TestWithParam<UnloadSetup>> {
protected:
    // The middle of the editor's input-mode switch, from the test's own copy
    // of the plug-in: a click there is an edit the host hears of at once.
    static IRect SwitchRect()
    {
        IPlugVST3* model = NewSkarnFxVst3();
        const IRect r = CoreOf(*model).Editor().Controls().InputModeSwitch->Rect();
        static_cast<Vst::IEditController*>(model)->release();
        return r;
    }

    PollRunLoop loop; // outlives everything of the plug-in's
    TestPlugFrame frame{&loop};
};

TEST_P(ModuleUnloadTest, NothingOfTheModuleStaysWithTheHostAfterTheEditorClosedInsideItsOwnCall)
{
    loop.LetGoOnUnregister();
    Vst3TestHost module;
    ASSERT_TRUE(module.Load(BuiltBundle())) << module.Error();
    std::unique_ptr<Vst3Plugin> plugin = module.CreatePlugin();
    ASSERT_TRUE(plugin);

    IPlugView* view = plugin->Controller()->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    view->setFrame(&frame);
    const auto parent = static_cast<std::uintptr_t>(host->Container());
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(parent), kPlatformTypeX11EmbedWindowID), kResultOk);
    ASSERT_EQ(loop.EventHandlerCount(), 1);
    ASSERT_EQ(loop.TimerCount(), 1);
    ASSERT_TRUE(loop.RunUntil([&] { return host->ChildOf(host->Container()) != 0; }));
    host->Sync();

    // The click reaches the plug-in in its descriptor handler's call, which
    // tells the host of the edit; the host closes the editor right there.
    bool closed = false;
    plugin->Handler().OnNextPerform([&] {
        view->removed();
        view->release();
        closed = true;
    });
    const IRect r = SwitchRect();
    host->Click((r.L + r.R) / 2, (r.T + r.B) / 2);
    ASSERT_TRUE(loop.RunUntil([&] { return closed; })) << "the click never became an edit";
    EXPECT_EQ(loop.TimerCount(), 0);

    // The host lets go of the plug-in and leaves the module, here or on a
    // thread of its own, and then unloads it.
    const auto [begin, end] = module.CodeSpan();
    ASSERT_LT(begin, end);
    const std::string library = Vst3TestHost::LibraryOfBundle(BuiltBundle());
    auto unload = [&] {
        plugin.reset();
        module.Unload();
    };
    if (GetParam().onAnotherThread)
        std::thread(unload).join();
    else
        unload();
    void* still = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr) << "the module stayed loaded";
    if (still) dlclose(still);

    // Nothing of the module's may be left for the loop to call.
    loop.ModuleUnloaded(begin, end);
    for (int turn = 0; turn < 10; ++turn) TurnOnce(loop);
    EXPECT_EQ(loop.EventHandlerCount(), 0);
    EXPECT_EQ(loop.TimerCount(), 0);
    EXPECT_TRUE(loop.Violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Hosts, ModuleUnloadTest,
                         ::testing::Values(UnloadSetup{"OnTheEditorsThread", false},
                                           UnloadSetup{"OnAnotherThread", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
