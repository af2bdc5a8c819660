/*
 * Gives VST 3 tests a shared module host, a planar sample buffer and shortcuts for making plug-in
 * instances. SetUpTestSuite loads the built bundle once into the static host. Each test then calls
 * NewPlugin, or RunningPlugin, which runs Prepare, SetActive and SetProcessing in that order.
 * TearDownTestSuite deletes the host after the suite's tests.
 */
#pragma once

#include "Vst3TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SkarnTest {

inline std::string BuiltBundle()
{
    return SKARN_VST3_BUNDLE_DIR;
}

// Planar sample buffers for a process call.
template <typename T>
struct PlanarBuffer {
    PlanarBuffer(int channels, int frames, T fill = T(0))
        : samples(static_cast<std::size_t>(channels), std::vector<T>(static_cast<std::size_t>(frames), fill))
    {
        Point();
    }
    // Copying points pointers at the copy's own channels. A member-wise copy would leave them
    // pointing into the source's vectors.
    PlanarBuffer(const PlanarBuffer& other) : samples(other.samples) { Point(); }
    PlanarBuffer& operator=(const PlanarBuffer& other)
    {
        samples = other.samples;
        Point();
        return *this;
    }
    T* const* Data() { return pointers.data(); }
    std::vector<T>& operator[](int c) { return samples[static_cast<std::size_t>(c)]; }

    std::vector<std::vector<T>> samples;
    std::vector<T*> pointers;

private:
    // Point must run again whenever samples is replaced. Resizing a channel through operator[] can
    // also move its data and leave pointers stale.
    void Point()
    {
        pointers.clear();
        for (auto& channel : samples) pointers.push_back(channel.data());
    }
};

// One loaded module per test suite; each test makes its own instances.
class Vst3ModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host = new Vst3TestHost();
        ASSERT_TRUE(host->Load(BuiltBundle())) << host->Error();
    }
    static void TearDownTestSuite()
    {
        // The host's destructor unloads the module, so every plug-in a test made must already be
        // destroyed.
        delete host;
        host = nullptr;
    }

    std::unique_ptr<Vst3Plugin> NewPlugin()
    {
        auto plugin = host->CreatePlugin();
        EXPECT_NE(plugin, nullptr);
        return plugin;
    }

    // Set up at a rate and block size, active and processing.
    std::unique_ptr<Vst3Plugin> RunningPlugin(double rate = 44100.0, int block = 512,
                                              Steinberg::int32 size = Steinberg::Vst::kSample32, int channels = 2)
    {
        auto plugin = NewPlugin();
        // A null plugin has already failed the expectation in NewPlugin. It is returned as is so
        // the test can stop.
        if (!plugin) return plugin;
        EXPECT_TRUE(plugin->Prepare(rate, block, size, channels));
        EXPECT_TRUE(plugin->SetActive(true));
        EXPECT_TRUE(plugin->SetProcessing(true));
        return plugin;
    }

    static inline Vst3TestHost* host = nullptr;
};

} // namespace SkarnTest
