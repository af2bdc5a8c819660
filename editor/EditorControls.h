#pragma once

class IControl;
class ISwitchControl;
class IKnobMultiControl;
class ITextControl;
class IMvHostInfoText;
class IMvMaxLevelText;
class IZoomTextControl;
class IMvFreezeButton;
class IMvVuEyeDrawer;

namespace Morvane {

class IMvTabButton;
class IMvFilterUnitMenu;
class IMvSkarnPresetMenu;
class IMvDistortionCurveEditor;
class IMvWaveDrawer;
class IMvScopeWaveSwitch;
class IMvDrawModeButton;

// The editor's controls that the plug-in updates after construction. The
// builders fill them; each stays null until its builder has run, and the
// graphics context owns every control.
struct EditorControls {
    // Tab buttons.
    IMvTabButton* PluginTabButton = nullptr;
    IMvTabButton* ScopeTabButton = nullptr;
    IMvTabButton* AboutTabButton = nullptr;

    // Input, output and info display.
    ISwitchControl* InputModeSwitch = nullptr;
    IKnobMultiControl* LimiterLevelKnob = nullptr;
    IMvHostInfoText* HostInfoTextControl = nullptr;
    IMvMaxLevelText* MaxLevelTextControl = nullptr;

    // Filter and modulation.
    ITextControl* CutoffText = nullptr;
    ITextControl* TransitionText = nullptr;
    ITextControl* BalanceText = nullptr;
    IMvFilterUnitMenu* Filter1TypeMenu = nullptr;
    IMvFilterUnitMenu* Filter2TypeMenu = nullptr;
    ITextControl* RingWaveformText = nullptr;
    IKnobMultiControl* PhaserRateKnob = nullptr;

    // Distortion and dynamic shaper.
    IMvDistortionCurveEditor* CurveDrawArea = nullptr;
    IMvDistortionCurveEditor* CurveSignalPreview = nullptr;
    IMvSkarnPresetMenu* DistortionTypeMenuControl = nullptr;
    ITextControl* InterpolationText = nullptr;
    ITextControl* BitDepthText = nullptr;
    ITextControl* SampleRateText = nullptr;
    ITextControl* GateLevelText = nullptr;
    ITextControl* ShaperWaveformText = nullptr;
    ITextControl* ShaperModeText = nullptr;

    // Equalizer.
    ITextControl* BassGainText = nullptr;
    ITextControl* MidGainText = nullptr;
    ITextControl* HighGainText = nullptr;
    ITextControl* SweepFrequencyText = nullptr;

    // Scope tab.
    IMvWaveDrawer* ScopeWaveDrawer = nullptr;
    IMvFreezeButton* ScopeFreezeButton = nullptr;
    IZoomTextControl* ZoomText = nullptr;
    IMvScopeWaveSwitch* ScopeInputSwitch = nullptr;
    IMvScopeWaveSwitch* ScopeOutputSwitch = nullptr;
    IMvDrawModeButton* ScopeDrawModeButton = nullptr;

    // About tab.
    ::IMvVuEyeDrawer* LeftLevelEye = nullptr;
    ::IMvVuEyeDrawer* RightLevelEye = nullptr;
};

} // namespace Morvane
