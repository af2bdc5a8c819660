#pragma once

#include "dsp/CurveText.h"
#include "dsp/DistortionSection.h"
#include "dsp/DumpExpand.h"
#include "dsp/EnvFollower.h"
#include "dsp/Equalizer.h"
#include "dsp/FilterUnit.h"
#include "dsp/HardcoreBass.h"
#include "dsp/HqFilterUnit.h"
#include "dsp/InputProcessor.h"
#include "dsp/OutputLimiter.h"
#include "dsp/Oversampler.h"
#include "dsp/Phaser.h"
#include "dsp/RingModulator.h"
#include "dsp/Saturator.h"
#include "dsp/SmoothedValue.h"
#include "dsp/StereoBuffer.h"
#include "editor/ControllerInterfaces.h"
#include "editor/EditorShell.h"
#include "editor/about/VersionInfo.h"
#include "editor/curve/CurvePreviews.h"
#include "editor/scope/ScopeRing.h"
#include "platform/iplug/IPlugBase.h"
#include "plugin/SkarnFxEditorBridge.h"
#include "plugin/program/ConfigurationSection.h"
#include "plugin/program/ProgramParameters.h"
#include "plugin/program/SkarnFxProgram.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Identity of the plug-in towards hosts; the codes never change once released.
namespace SkarnFxIdentity {
constexpr std::int32_t FourCharCode(char a, char b, char c, char d)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}
inline constexpr char kPluginCode[5] = "SkFx";
inline constexpr char kMakerCode[5] = "MoVa";
inline constexpr std::int32_t kUniqueId = FourCharCode('S', 'k', 'F', 'x');
inline constexpr std::int32_t kMakerId = FourCharCode('M', 'o', 'V', 'a');
inline constexpr const char* kEffectName = "Skarn-Fx 1.7.1 FREE";
inline constexpr const char* kProductName = "";
inline constexpr const char* kMakerName = "Morvane";
inline constexpr int kVendorVersion = 0x10701;
inline constexpr const char* kVersionText = "1.7.1.4152";
inline constexpr const char* kChannelIO = "1-1 2-2";
inline constexpr int kPresetCount = 100;
inline constexpr const char* kMakerUrl = "https://morvane.example/skarn-fx";
inline constexpr const char* kMakerEmail = "support@morvane.example";
} // namespace SkarnFxIdentity

class IGraphics;
class ITextControl;

// The plug-in instance: owns every effect unit and the running program values,
// implements the framework hooks and, for its editor, the controller
// interfaces. The same core serves both formats; its wrapper says which one
// at construction.
class SkarnFx : public IPlugBase,
                public Morvane::ITabController,
                public Morvane::IFilterDataProvider,
                public Morvane::IPlugPresetProvider,
                public Morvane::ISkarnCurveEditor,
                public Morvane::ISkarnDataProvider,
                public Morvane::ISkarnFileController,
                public Morvane::IScopeController {
public:
    // The host state chunk: a count, the curve and the parameter values.
    static constexpr std::int32_t kStateDoubleCount = 575;
    static constexpr int kCurvePoints = 512;
    static constexpr int kStateChunkBytes = 4 + 8 * kStateDoubleCount;

    explicit SkarnFx(const IPlugInstanceInfo& instanceInfo);
    ~SkarnFx() override;

    // ---- Framework hooks ------------------------------------------------------
    void ApplyStreamFormat() override;
    void ParameterChanged(int id) override;
    void ProcessBlock(double** inputs, double** outputs, int nFrames) override;
    void SetActive(bool active) override;
    void ProcessingChanged(bool processing) override;
    // The longest ring-out of the chain after its input fell silent,
    // measured: resonant filters ring for up to about 5 s (kTailSeconds
    // leaves a margin), the phaser's feedback and the limiter's release for
    // less. A phaser whose feedback is above kSustainingFeedback rings on
    // without end: the tail is then infinite.
    static constexpr double kTailSeconds = 6.0;
    static constexpr double kSustainingFeedback = 0.98;
    int TailSamples() const override;
    bool WriteStateChunk(ByteChunk* chunk) override;
    int ReadStateChunk(const ByteChunk* chunk, int startPos) override;
    int CopyStateChunk(const ByteChunk* chunk, int startPos, ByteChunk* out) const override;
    bool StateChunkMatches(const ByteChunk* chunk, int startPos) override;

    // The effect of one parameter's current framework value; the caller holds
    // the mutex.
    void ApplyParameter(int id);
    // While the host is active and processing, curve edits wait for the
    // audio thread's next block; otherwise the editor applies them itself.
    bool IsProcessing() const override { return IPlugBase::IsProcessing(); }
    // A curve action from the editor: deferred while processing, else run at
    // once. Deferred edits wait for a block for at most kProcessingStall: the
    // idle tick then runs them.
    void RunCurveAction(int k) override;
    static constexpr std::chrono::milliseconds kProcessingStall{100};
    void IdleTick() override;
    // The editor drew on the curve: applied at the end of the next block while
    // processing.
    void NoteCurveDrawn() { curveDrawn.store(true, std::memory_order_release); }
    // The draw area's columns become the current curve of both chains.
    void ApplyDrawnCurve() override;
    void RequestPeakReset() { peakResetRequested.store(true, std::memory_order_relaxed); }
    // Unfreezing leaves a gap of kUnfreezeGapPoints behind the frozen
    // picture, so new data never looks joined to the old.
    void SetScopeFrozen(bool frozen);
    static constexpr int kUnfreezeGapPoints = 20;
    double PeakLeft() const { return peakLeft.load(std::memory_order_relaxed); }
    double PeakRight() const { return peakRight.load(std::memory_order_relaxed); }
    const Morvane::ScopeRing& Scope() const { return scopeRing; }
    // Phaser rate (parameter 18) from the host tempo while tempo sync is on.
    void UpdatePhaserTempoSync();
    const Morvane::ProgramParameters& RunningValues() const { return programValues; }
    const Morvane::ConfigurationSection& Configuration() const { return configuration; }
    Morvane::ConfigurationSection& Configuration() { return configuration; }

    // ---- Program files (the editor's program save and load) ----------------
    // Both remember the path as the last program file whatever the outcome.
    // Saving replaces the file atomically (false, old file kept, on failure);
    // loading applies a file that opens (false, nothing applied, when it
    // cannot be opened). The files are read, checked and written outside the
    // plug-in mutex: it is held only to copy or apply the values.
    bool SaveProgramFile(const char* path);
    bool LoadProgramFile(const char* path);

    // ---- Editor -------------------------------------------------------------
    void EditorOpened() override;
    void StateRestored() override;
    // Shows the stored tab, zoom and scope settings: after every window
    // opening and after a program file's configuration was read.
    void RefreshEditorState();
    // The editor's graphics context (owned by the framework) and its shell.
    IGraphics* EditorGraphics() const { return editorGraphics; }
    const Morvane::EditorShell& Editor() const { return editorShell; }
    // Both peaks := 0 at once.
    void ClearPeaks();

    // Tabs.
    void ShowPluginTab() override;
    void ShowScopeTab() override;
    void ShowAboutTab() override;
    void Spare() override;
    // Filter types, the program's display name and the distortion type.
    std::string Filter1TypeName() const override;
    std::string Filter2TypeName() const override;
    std::string Filter1TypeShortName() const override;
    std::string Filter2TypeShortName() const override;
    int Filter1TypeIndex() const override;
    int Filter2TypeIndex() const override;
    std::string CurrentPresetDisplayName() const override;
    int CurrentDistortionType() const override;
    // Curve files: a path passes when it holds one of the command's
    // extensions anywhere; it is then remembered as the last curve file.
    std::string LastCurveFileName() const override;
    void ImportCurveCsv(const std::string& path) override;
    void ImportCurveWav(const std::string& path) override;
    void ExportCurveCsv(const std::string& path) override;
    void ExportCurveWav(const std::string& path) override;
    void ExportCurveCArray(const std::string& path) override;
    // Program files from the editor.
    std::string LastProgramFileName() const override;
    void SaveProgramFile(const std::string& path) override;
    void LoadProgramFile(const std::string& path) override;
    bool SaveFxpFile(const std::string& path) override;
    bool LoadFxpFile(const std::string& path) override;
    // Scope.
    void SetFrozen(bool frozen) override;
    void Zoom(bool zoomIn, double amount) override;
    int DrawMode() const override;
    void SetDrawMode(int mode) override;
    bool ShowsInput() const override;
    bool ShowsOutput() const override;
    void SetShowInput(double on) override;
    void SetShowOutput(double on) override;
    void UpdateZoomText();

    // Read-only views of the units, for tests and the editor.
    const Morvane::InputProcessor& InputStage() const { return inputStage; }
    const Morvane::FilterUnit& Filter() const { return filterUnit; }
    const Morvane::Saturator& OutputSaturator() const { return outputSaturator; }
    const Morvane::EnvFollower& LevelFollower() const { return levelFollower; }
    const Morvane::DumpExpand& Sweep() const { return sweep; }
    const Morvane::DistortionSection& Distortion() const { return distortion; }
    const Morvane::RingModulator& RingModulatorUnit() const { return ringModulator; }
    const Morvane::Phaser& PhaserUnit() const { return phaser; }
    const Morvane::Equalizer& EqualizerUnit() const { return equalizer; }
    const Morvane::OutputLimiter& Limiter() const { return outputLimiter; }
    const Morvane::Oversampler& OversamplerUnit(int i) const { return oversamplers[i]; }
    // The most frames a block is processed in (the units work on the outputs
    // in place; the dry copy is the one block-sized buffer of the chain).
    int WorkFrames() const { return dryBuffer.size; }

private:
    // Called once, by the constructor.
    void SetupUnits();
    void DeclareEffectParameters();
    void DeclareReservedParameters();

    // Per-block chain and its stages.
    void ProcessEqualizerStage(Morvane::StereoBuffer& block, int n);
    void TakeInput(double** inputs, double** outputs, int n);
    void RunEffectChain(Morvane::StereoBuffer& out, int n);
    void PanAndMix(Morvane::StereoBuffer& out, int n);
    void VolumeClipAndPeaks(Morvane::StereoBuffer& out, int n);
    void FeedEditor(const Morvane::StereoBuffer& out, int n);
    void RunPendingCurveAction();
    void ApplyPendingDrawnCurve();
    void RunDeferredCurveEdits();
    bool WaitsForAudioThread() const;
    void WatchTempo();
    // Editor feedback; they act once the editor's controls exist.
    void UpdateEditorForParameter(int id);
    void ShowStreamRate();
    void ShowReducedSampleRate(ITextControl* text);
    void ShowCurvePreviews();
    void ShowShaperPreviews();
    void ShowTraceInFront(int traceMode);
    void ResetPeaksFromEditor();
    // The draw area's columns follow the preview chain's curve; both curve
    // displays show the curve in front.
    void RefreshCurveDisplay();
    // The preview chain renders the curve's or the shaper's preview traces.
    void RenderCurvePreviews();
    void RenderShaperPreviews();
    void TakeInitialProgram();
    // Every parameter's effect, as a restored state applies them: a new
    // instance sounds like its running program from the first block.
    void ApplyAllParameters();
    void RegisterFactoryPresets();
    void BuildEditor();
    Morvane::EditorPlugin EditorPluginView();
    // An imported curve (null when the file gave none) into both chains.
    void TakeImportedCurve(const std::string& path, const double* curve);
    // A copy of the preview chain's curve for an export.
    struct CurveCopy;
    bool CopyCurveForExport(const std::string& path, CurveCopy& copy);

    // Checks that the chunk holds a whole, finite curve at startPos and puts
    // it into both chains' staging curves; false, nothing staged, otherwise.
    bool StageStateCurve(const ByteChunk& chunk, int startPos);
    // A program file as read and checked outside the mutex.
    struct LoadedProgram {
        Morvane::SkarnFxProgram program;
        bool hasCurveText = false;
        bool curveValid = false;
        std::array<double, Morvane::CurveTextParser::kMaxValues> curve{};
    };
    void ApplyProgram(const LoadedProgram& loaded);

    Morvane::ProgramParameters programValues;
    Morvane::SmoothedValue panSmoother{Morvane::kStartSmoothing};
    Morvane::SmoothedValue volumeSmoother{Morvane::kStartSmoothing};
    Morvane::SmoothedValue dryWetSmoother{Morvane::kStartSmoothing};
    Morvane::SmoothedValue bypassSmoother{Morvane::kStartSmoothing};
    double bypassMix = 0.0;
    Morvane::EnvFollower levelFollower;
    Morvane::InputProcessor inputStage;
    Morvane::RingModulator ringModulator;
    Morvane::Phaser phaser;
    // The preview chain, the audio chain and the curve bank they share.
    Morvane::DistortionSection distortion;
    Morvane::Equalizer equalizer;
    Morvane::HardcoreBass bassUnit; // built and reset, never run
    Morvane::FilterUnit filterUnit;
    Morvane::DumpExpand sweep;
    Morvane::Saturator outputSaturator{0};
    Morvane::HqFilterUnit hqFilterUnit; // built, never run
    Morvane::OutputLimiter outputLimiter;
    Morvane::Oversampler oversamplers[5]; // designed at every reset, never run
    Morvane::ScopeRing scopeRing;
    std::atomic<bool> peakResetRequested{false};
    std::atomic<int> pendingCurveAction{Morvane::Distortion::kNoAction};
    // Written by the audio thread, read by the editor.
    std::atomic<double> peakLeft{0.0};
    std::atomic<double> peakRight{0.0};
    Morvane::StereoBuffer dryBuffer;
    std::atomic<bool> curveDrawn{false};
    double lastTempo = 0.0;
    std::atomic<bool> scopeFrozen{false};
    Morvane::ConfigurationSection configuration;

    // The editor. Its controls live in the graphics context that the
    // framework owns; the shell keeps the text styles, the tabs and the
    // pointers to the controls the plug-in updates.
    SkarnFxEditorBridge editorBridge{*this};
    Morvane::EditorShell editorShell;
    Morvane::CurvePreviews curvePreviews;
    Morvane::VersionInfo versionInfo;
    IGraphics* editorGraphics = nullptr;
};
