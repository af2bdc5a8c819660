/*
 * Loads the module once per suite into a static that every test in it shares, so instances made by
 * different tests come from one dlopen handle. A failed load fails the suite setup with the
 * loader's message.
 */
#pragma once

#include "Vst2TestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace SkarnTest {

// The built module, loaded once per test suite; each test makes its own
// instances.
class Vst2ModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        module = new Vst2Module(SKARN_VST2_MODULE_FILE);
        ASSERT_TRUE(module->Loaded()) << module->Error();
    }
    static void TearDownTestSuite()
    {
        delete module;
        module = nullptr;
    }

    static std::unique_ptr<Vst2Plugin> NewPlugin()
    {
        auto plugin = std::make_unique<Vst2Plugin>(*module);
        // A failed creation is recorded as a failure, but the instance is still returned and the
        // test goes on.
        EXPECT_NE(plugin->Effect(), nullptr);
        return plugin;
    }
    static std::unique_ptr<Vst2Plugin> RunningPlugin(float rate = 48000.0f, int block = 256)
    {
        auto plugin = NewPlugin();
        plugin->Prepare(rate, block);
        return plugin;
    }

    static inline Vst2Module* module = nullptr;
};

} // namespace SkarnTest
