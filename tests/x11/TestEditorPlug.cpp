/*
 * Builds the plug-in the X11 editor tests drive: a two-parameter core whose editor is a 580 × 750
 * IGraphics with a background, a switch, a knob and four test controls. Those controls record menu
 * choices, entered names, file answers and mouse presses into vectors on the core. The VST 3
 * adapter's reference members alias these vectors, so a test reads what the controls recorded
 * directly. EditorTestImages registers the bitmaps under the ids and names the core loads, and the
 * core's IGraphicsHost methods answer from its declared parameters.
 */
#include "TestEditorPlug.h"

#include "platform/igraphics/ITextControl.h"

#include <cstdio>

namespace SkarnTest {

using namespace Morvane::Testing;

EditorTestImages::EditorTestImages()
{
    // Static, so each image is encoded once and shared by every table. Each pixel is opaque, with
    // red x & 255, green y & 255 and blue (x + y) & 255; pixel (300, 10), for example, gives red
    // 44, green 10, blue 54.
    static const auto background = EncodePng(580, 750, [](int x, int y) {
        return 0xFF000000u | (static_cast<std::uint32_t>(x & 255) << 16) | (static_cast<std::uint32_t>(y & 255) << 8) |
               static_cast<std::uint32_t>((x + y) & 255);
    });
    static const auto switchStrip = FrameStripPng(40, 20, 2);
    static const auto knob = FrameStripPng(30, 30, 128);
    static const auto fileButton = FrameStripPng(40, 20, 2);
    mTable.Add(1, "background.png", background);
    mTable.Add(2, "switch.png", switchStrip);
    mTable.Add(3, "knob.png", knob);
    mTable.Add(4, "file.png", fileButton);
    mTable.Install();
}

namespace {

// The two parameters match the core's two DeclareParameter calls; there are no presets and the
// audio is stereo in and out.
IPlugConfig Config()
{
    IPlugConfig config;
    config.nParams = 2;
    config.nPresets = 0;
    config.channelIOStr = "2-2";
    config.effectName = "Editor Test";
    config.productName = "Editor Test";
    config.mfrName = "Test";
    return config;
}

class MenuButton : public IControl {
public:
    MenuButton(const IRect& rect, TestEditorCore& plug) : IControl(rect), mPlug(plug)
    {
        SetHandlesMouse(true);
        for (const char* text : {"Lowpass", "Highpass", "Bandpass"}) mMenu.AddItem(text);
        auto* sub = new IPopupMenu;
        sub->AddItem("Fuzz A");
        sub->AddItem("Fuzz B");
        mMenu.AddItem("Fuzzy", sub);
    }
    void HandleMouseDown(int, int, const IMouseMod&) override
    {
        // The callback records the chosen item's text from whichever menu or submenu it came from,
        // or "none" when it receives null.
        Graphics()->ShowPopupMenu(mMenu, mRect, [this](IPopupMenu* chosen) {
            mPlug.menuChoices.emplace_back(chosen ? chosen->ItemText(chosen->ChosenItemIdx()) : "none");
        });
    }
    bool Render(IGraphics& g) override
    {
        g.FillRect(IColor(255, 60, 60, 200), mRect);
        return true;
    }

private:
    TestEditorCore& mPlug;
    IPopupMenu mMenu;
};

class NameField : public ITextControl {
public:
    NameField(const IRect& rect, TestEditorCore& plug) : ITextControl(rect, IText(), "name"), mPlug(plug)
    {
        SetHandlesMouse(true);
    }
    void HandleMouseDown(int, int, const IMouseMod&) override
    {
        Graphics()->ShowTextEntry(this, TextStyle(), mRect, "name");
    }
    // Accepted text is both recorded and shown in the field.
    void AcceptEnteredText(const char* text) override
    {
        mPlug.names.emplace_back(text);
        SetText(text);
    }

private:
    TestEditorCore& mPlug;
};

class FileButton : public IFileSelectorControl {
public:
    FileButton(const IRect& rect, const IBitmap& bitmap, TestEditorCore& plug)
        : IFileSelectorControl(rect, bitmap, EFileAction::Save, "", "mv kvt"), mPlug(plug)
    {
    }

protected:
    // Records the file name each time the dialog finishes.
    void OnDialogDone() override { mPlug.files.push_back(FileName()); }

private:
    TestEditorCore& mPlug;
};

class PressProbe : public IControl {
public:
    PressProbe(const IRect& rect, TestEditorCore& plug) : IControl(rect), mPlug(plug) { SetHandlesMouse(true); }
    void HandleMouseDown(int, int, const IMouseMod& mod) override { Record("down", mod); }
    void HandleMouseDoubleClick(int, int, const IMouseMod& mod) override { Record("double", mod); }
    void HandleMouseUp(int, int, const IMouseMod&) override { mPlug.presses.emplace_back("up"); }

private:
    // Only one button is named: left wins, then right, otherwise M; a right press with shift, for
    // example, gives "down R+shift".
    void Record(const char* what, const IMouseMod& mod)
    {
        std::string s = what;
        s += mod.L ? " L" : (mod.R ? " R" : " M");
        if (mod.S) s += "+shift";
        mPlug.presses.push_back(s);
    }
    TestEditorCore& mPlug;
};

} // namespace

// The members are references bound to the core's fields, so what a test reads is what the core
// recorded.
TestEditorPlug::TestEditorPlug()
    : IPlugVST3(std::make_unique<TestEditorCore>()), opened(Core().opened), closed(Core().closed),
      menuChoices(Core().menuChoices), names(Core().names), files(Core().files), presses(Core().presses)
{
}

TestEditorCore::TestEditorCore() : IPlugBase(Config())
{
    // Range 0 to 1 with a step of 1 leaves the switch only two values, 0 and 1; the knob starts at
    // 0.5 with a step of 0.001.
    DeclareParameter(kSwitchParam, "Switch", 0.0, 0.0, 1.0, 1.0, "", "", 1.0);
    DeclareParameter(kKnobParam, "Knob", 0.5, 0.0, 1.0, 0.001, "", "", 1.0);
    auto* g = new IGraphics(this, 580, 750, 25);
    g->InsertBackground(g->LoadResourceBitmap(1, "background.png"));
    g->AddControl(
        new ISwitchControl(kSwitchRect.L, kSwitchRect.T, kSwitchParam, g->LoadResourceBitmap(2, "switch.png", 2)));
    g->AddControl(
        new IKnobMultiControl(kKnobRect.L, kKnobRect.T, kKnobParam, g->LoadResourceBitmap(3, "knob.png", 128)));
    g->AddControl(new MenuButton(kMenuRect, *this));
    g->AddControl(new NameField(kNameRect, *this));
    g->AddControl(new FileButton(kFileRect, g->LoadResourceBitmap(4, "file.png", 2), *this));
    g->AddControl(new PressProbe(kProbeRect, *this));
    // The controls are redrawn from the parameter values only after the graphics context is set.
    SetGraphicsContext(g);
    RedrawParamControls();
}

double TestEditorCore::GetParamNormalized(int paramIdx) const
{
    const IParam* p = GetParam(paramIdx);
    // An unknown index answers 0 rather than failing.
    return p ? p->GetNormalized() : 0.0;
}

double TestEditorCore::ParamToNormalized(int paramIdx, double value) const
{
    const IParam* p = GetParam(paramIdx);
    return p ? p->ToNormalized(value) : 0.0;
}

bool TestEditorCore::GetParamDisplayText(int paramIdx, char* buf, std::size_t size) const
{
    const IParam* p = GetParam(paramIdx);
    // The buffer is filled for a known parameter, left untouched for an unknown one, and false is
    // returned either way.
    if (p) p->GetDisplayForHost(buf, size);
    return false;
}

void TestEditorCore::GetParamLabel(int paramIdx, char* buf, std::size_t size) const
{
    const IParam* p = GetParam(paramIdx);
    // The "%s" format writes an empty label for an unknown index and cuts the text to fit size.
    std::snprintf(buf, size, "%s", p ? p->GetLabelForHost() : "");
}

} // namespace SkarnTest
