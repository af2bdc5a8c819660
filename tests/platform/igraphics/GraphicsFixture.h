#pragma once

#include "GraphicsTestDriver.h"
#include "ScriptedServices.h"
#include "TestImages.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IGraphicsHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Morvane::Testing {

// Records what the controls tell the plug-in; parameters are plain 0 ... 1 values.
class RecordingHost : public IGraphicsHost {
public:
    struct Call {
        std::string what;
        int param;
        double value;
    };

    void SetParameterFromEditor(int paramIdx, double value) override
    {
        calls.push_back({"set", paramIdx, value});
        if (paramIdx >= 0 && paramIdx < static_cast<int>(values.size()))
            values[static_cast<std::size_t>(paramIdx)] = value;
    }
    void BeginInformHostOfParamChange(int paramIdx) override { calls.push_back({"begin", paramIdx, 0.0}); }
    void EndInformHostOfParamChange(int paramIdx) override { calls.push_back({"end", paramIdx, 0.0}); }
    double GetParamNormalized(int paramIdx) const override
    {
        return paramIdx >= 0 && paramIdx < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(paramIdx)]
                                                                           : 0.0;
    }
    double ParamToNormalized(int, double value) const override { return value / scale; }
    bool GetParamDisplayText(int paramIdx, char* buf, std::size_t size) const override
    {
        if (paramIdx == namedParam) {
            std::snprintf(buf, size, "%s", GetParamNormalized(paramIdx) > 0.5 ? "On" : "Off");
            return true;
        }
        std::snprintf(buf, size, "%.2f", GetParamNormalized(paramIdx));
        return false;
    }
    void GetParamLabel(int, char* buf, std::size_t size) const override { std::snprintf(buf, size, "dB"); }

    // The last value sent with SetParameterFromEditor; -1 when none was.
    double LastSet() const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->what == "set") return it->value;
        return -1.0;
    }
    std::vector<std::string> Sequence() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.what + " " + std::to_string(c.param));
        return out;
    }

    std::vector<double> values = std::vector<double>(8, 0.0);
    std::vector<Call> calls;
    double scale = 1.0;
    int namedParam = -1;
};

// A 580 x 750 context with a recording host and test strips installed under ids:
// 1 a 20 x 10 strip of 5 frames, 2 a 30 x 30 strip of 128 frames, 3 a 17 x 13 handle,
// 4 an opaque 580 x 750 background of grey 40, 5 a 40 x 20 two-frame strip.
class GraphicsFixture : public ::testing::Test {
protected:
    GraphicsFixture() : graphics(&host, 580, 750, 25), driver(graphics)
    {
        // Encoded once per process: the tests only read them.
        static const auto strip5 = FrameStripPng(20, 10, 5);
        static const auto knob = FrameStripPng(30, 30, 128);
        static const auto handle = FrameStripPng(17, 13, 1);
        static const auto background = EncodePng(580, 750, [](int, int) { return 0xFF282828u; });
        static const auto twoFrames = FrameStripPng(40, 20, 2);
        images.Add(1, "strip5.png", strip5);
        images.Add(2, "knob.png", knob);
        images.Add(3, "handle.PNG", handle);
        images.Add(4, "background.png", background);
        images.Add(5, "switch.png", twoFrames);
        images.Install();
        graphics.SetPlatformServices(&services);
    }

    // Red, green and blue of the surface pixel (premultiplied; opaque here).
    static int Red(std::uint32_t p) { return static_cast<int>((p >> 16) & 255u); }
    static int Green(std::uint32_t p) { return static_cast<int>((p >> 8) & 255u); }
    static int Blue(std::uint32_t p) { return static_cast<int>(p & 255u); }

    TestImageTable images;
    RecordingHost host;
    ScriptedPlatformServices services;
    IGraphics graphics;
    GraphicsTestDriver driver;
};

} // namespace Morvane::Testing
