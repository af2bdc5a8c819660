#pragma once

#include "GraphicsTestDriver.h"
#include "ScriptedServices.h"
#include "SkarnFxVst3.h"
#include "TestImages.h"
#include "editor/EditorShell.h"
#include "platform/igraphics/IGraphics.h"
#include "plugin/SkarnFx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Morvane::Testing {

// A plug-in instance with the editor it builds, driven as a host and a user
// would: process calls under the plug-in mutex as the wrapper makes them,
// synthetic mouse input and timer ticks on its graphics context, scripted
// menus and dialogs.
class InstanceFixture : public ::testing::Test {
protected:
    struct Releaser {
        void operator()(IPlugVST3* plug) const { plug->release(); }
    };

    InstanceFixture()
        : vst((UseModuleImages(), SkarnTest::NewSkarnFxVst3())), fx(&SkarnTest::CoreOf(*vst)),
          graphics(*fx->EditorGraphics()), driver(graphics)
    {
        fx->SetStreamFormat(kRate, kBlock);
        graphics.SetPlatformServices(&services);
    }

    const EditorControls& Controls() const { return fx->Editor().Controls(); }

    // The host starts or stops processing.
    void SetRunning(bool on)
    {
        fx->SetActiveState(on);
        fx->SetProcessingState(on);
    }

    // One block of a sine at frequency f (both channels), continuing the
    // phase of the previous block; returns the left output.
    std::vector<double> ProcessSine(double frequency, double amplitude = 0.5, int n = kBlock)
    {
        std::vector<double> inL(n), inR(n), outL(n), outR(n);
        for (int i = 0; i < n; ++i, ++phaseFrames)
            inL[i] = inR[i] = amplitude * std::sin(2.0 * M_PI * frequency * phaseFrames / kRate);
        double* in[2] = {inL.data(), inR.data()};
        double* out[2] = {outL.data(), outR.data()};
        {
            IMutexLock lock(fx->Mutex());
            fx->ProcessBlock(in, out, n);
        }
        return outL;
    }

    // The preview and the audio chain's current curves.
    std::vector<double> PreviewCurve() const { return CurveOf(fx->Distortion().preview); }
    std::vector<double> AudioCurve() const { return CurveOf(fx->Distortion().audio); }
    static std::vector<double> CurveOf(const DistortionChain& chain)
    {
        const DistortionCurve* curve = chain.distortion.currentCurve;
        if (!curve) return {};
        return std::vector<double>(curve->points.data, curve->points.data + curve->points.size);
    }

    static constexpr double kRate = 44100.0;
    static constexpr int kBlock = 512;

    // The core in its VST 3 adapter, for the tests that talk to it as a host.
    std::unique_ptr<IPlugVST3, Releaser> vst;
    SkarnFx* fx;
    IGraphics& graphics;
    ScriptedPlatformServices services;
    GraphicsTestDriver driver;
    long phaseFrames = 0;
};

} // namespace Morvane::Testing
