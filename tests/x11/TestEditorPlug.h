#pragma once

#include "TestImages.h"

#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IFileSelectorControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IGraphicsHost.h"
#include "platform/igraphics/IKnobMultiControl.h"
#include "platform/iplug/IPlugVST3.h"

#include <string>
#include <vector>

namespace SkarnTest {

// Test images under their ids: 1 a 580 x 750 background whose every pixel tells
// where it is, 2 a 40 x 20 two-frame switch, 3 a 30 x 30 knob of 128 frames,
// 4 a 40 x 20 two-frame file button.
class EditorTestImages {
public:
    EditorTestImages();

private:
    Morvane::Testing::TestImageTable mTable;
};

// A plug-in core whose editor is a test IGraphics with stock controls, until
// the product's own editor exists:
//   parameter 0: a switch at (40, 40), 40 x 20
//   parameter 1: a knob at (120, 40), 30 x 30 (vertical drag, gearing 4)
//   a menu button at [40, 100, 200, 120]: three items and a submenu of two
//   a name field at [40, 160, 200, 180]: a click opens a text entry over it
//   a file button at (40, 220), 40 x 20, opening "mv kvt" files
//   a probe at [300, 40, 360, 100] that records its presses
class TestEditorCore : public IPlugBase, public IGraphicsHost {
public:
    static constexpr int kSwitchParam = 0;
    static constexpr int kKnobParam = 1;
    static constexpr IRect kSwitchRect{40, 40, 80, 60};
    static constexpr IRect kKnobRect{120, 40, 150, 70};
    static constexpr IRect kMenuRect{40, 100, 200, 120};
    static constexpr IRect kNameRect{40, 160, 200, 180};
    static constexpr IRect kFileRect{40, 220, 80, 240};
    static constexpr IRect kProbeRect{300, 40, 360, 100};

    TestEditorCore();

    IGraphics& Graphics() { return *static_cast<IGraphics*>(GetGraphicsContext()); }

    // IGraphicsHost
    void SetParameterFromEditor(int paramIdx, double normalizedValue) override
    {
        IPlugBase::SetParameterFromEditor(paramIdx, normalizedValue);
    }
    void BeginInformHostOfParamChange(int paramIdx) override { IPlugBase::BeginInformHostOfParamChange(paramIdx); }
    void EndInformHostOfParamChange(int paramIdx) override { IPlugBase::EndInformHostOfParamChange(paramIdx); }
    double GetParamNormalized(int paramIdx) const override;
    double ParamToNormalized(int paramIdx, double value) const override;
    bool GetParamDisplayText(int paramIdx, char* buf, std::size_t size) const override;
    void GetParamLabel(int paramIdx, char* buf, std::size_t size) const override;

    void EditorOpened() override { ++opened; }
    void EditorClosed() override { ++closed; }

    int opened = 0;
    int closed = 0;
    std::vector<std::string> menuChoices; // "Lowpass", "Fuzz B", or "none"
    std::vector<std::string> names;       // texts the name field accepted
    std::vector<std::string> files;       // answers of the file button ("" when cancelled)
    std::vector<std::string> presses;     // the probe's: "down L", "double L", "down R", "up", ...
};

// The test core in its VST 3 adapter, with the core's records at hand.
class TestEditorPlug : public IPlugVST3 {
public:
    static constexpr int kSwitchParam = TestEditorCore::kSwitchParam;
    static constexpr int kKnobParam = TestEditorCore::kKnobParam;
    static constexpr IRect kSwitchRect = TestEditorCore::kSwitchRect;
    static constexpr IRect kKnobRect = TestEditorCore::kKnobRect;
    static constexpr IRect kMenuRect = TestEditorCore::kMenuRect;
    static constexpr IRect kNameRect = TestEditorCore::kNameRect;
    static constexpr IRect kFileRect = TestEditorCore::kFileRect;
    static constexpr IRect kProbeRect = TestEditorCore::kProbeRect;

    TestEditorPlug();

    TestEditorCore& Core() { return static_cast<TestEditorCore&>(Plug()); }
    IGraphics& Graphics() { return Core().Graphics(); }
    IParam* GetParam(int id) { return Plug().GetParam(id); }

    int& opened;
    int& closed;
    std::vector<std::string>& menuChoices;
    std::vector<std::string>& names;
    std::vector<std::string>& files;
    std::vector<std::string>& presses;
};

} // namespace SkarnTest
