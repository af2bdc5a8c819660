#pragma once

#include "platform/base/AtomicFlag.h"
#include "platform/igraphics/FixedText.h"
#include "platform/igraphics/IGraphicsContext.h"
#include "platform/iplug/ByteChunk.h"
#include "platform/iplug/DenormalGuard.h"
#include "platform/iplug/IParam.h"
#include "platform/iplug/IPlugMutex.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The plug-in format a wrapper serves. The few differences between the
// modules follow this value.
enum class EPlugFormat { VST3, VST2 };

// What a format wrapper hands a new plug-in instance.
struct IPlugInstanceInfo {
    EPlugFormat format = EPlugFormat::VST3;
};

// What a plug-in hands its framework base at construction.
struct IPlugConfig {
    int nParams = 0;
    int nPresets = 0;
    const char* channelIOStr = ""; // e.g. "1-1 2-2": inputs-outputs pairs
    const char* effectName = "";
    const char* productName = "";
    const char* mfrName = "";
    int vendorVersion = 0; // major << 16 | minor << 8 | patch
    std::int32_t uniqueID = 0;
    std::int32_t mfrID = 0;
    bool plugDoesChunks = true;
    EPlugFormat format = EPlugFormat::VST3; // from the wrapper's IPlugInstanceInfo
};

// How the plug-in core reaches its host; the format wrapper implements it. The
// core calls it only from a thread that holds no plug-in mutex and is not in
// a process call, so a host lock can never wait on the plug-in mutex.
class IPlugHost {
public:
    virtual ~IPlugHost() = default;
    // False while the host cannot be told anything yet (no handler).
    virtual bool HostListens() const = 0;
    // True when a process call can carry values back to the host (VST 3
    // output parameter changes): derived values then wait for the next one
    // while the host processes.
    virtual bool HasProcessOutputs() const { return false; }
    virtual void BeginEdit(int id) = 0;
    virtual void PerformEdit(int id, double normalizedValue) = 0;
    virtual void EndEdit(int id) = 0;
    // The current preset changed.
    virtual void ProgramChanged() = 0;
    // Values changed that the host did not set (a recalled program, a value
    // the plug-in derived): it reads them all again.
    virtual void ValuesChanged() = 0;
};

// A preset slot: a name in a fixed buffer (renamed under the plug-in mutex;
// any thread reads a whole copy of it without waiting, while the editor draws
// or the host asks) and the state chunk it recalls, set exactly
// when the slot is filled. A chunk is never changed once stored, so slots of
// many instances can share one (the factory presets); writing a slot gives it
// a new chunk. Slots change only under the plug-in mutex, and the audio thread
// (recalling) at most fills a slot that had no chunk, so it never lets go of a
// chunk's last owner.
struct IPreset {
    static constexpr int kMaxNameLength = 256;

    bool filled = false;
    Morvane::FixedText<kMaxNameLength> name{"empty"};
    std::shared_ptr<const ByteChunk> chunk;
};

// The format-independent plug-in core: parameters, preset slots, the plug-in
// mutex, the stream format with the work buffers, processing in slices, the
// host tempo and identity, the editor's graphics context, and the queue of
// what the host is to be told. The plug-in derives from it and overrides the
// hooks; a format wrapper owns the instance, calls the wrapper-side functions
// and reaches the host for it through IPlugHost.
class IPlugBase {
public:
    explicit IPlugBase(const IPlugConfig& config);
    virtual ~IPlugBase();
    IPlugBase(const IPlugBase&) = delete;
    IPlugBase& operator=(const IPlugBase&) = delete;

    // ---- Hooks the plug-in overrides --------------------------------------
    // After the host set the sample rate and maximum block size; the wrapper
    // holds the mutex.
    virtual void ApplyStreamFormat() {}
    // After a parameter's value changed (host, editor, state restore); the
    // caller holds the mutex.
    virtual void ParameterChanged(int /*id*/) {}
    // One block of 64-bit samples, two channels in and out, nFrames at most
    // the block size; the wrapper holds the mutex. By default the input
    // passes through.
    virtual void ProcessBlock(double** inputs, double** outputs, int nFrames);
    // After the editor window opened / after it closed; user-interface thread,
    // without the mutex.
    virtual void EditorOpened() {}
    virtual void EditorClosed() {}
    // The host activates or deactivates the instance; called without the
    // mutex, after IsActive() changed.
    virtual void SetActive(bool /*active*/) {}
    // The host starts or stops calling process while active; called without
    // the mutex, after IsProcessing() changed.
    virtual void ProcessingChanged(bool /*processing*/) {}
    // Appends the state; true when the chunk is not empty afterwards.
    virtual bool WriteStateChunk(ByteChunk* chunk);
    // Reads a state at startPos; the position after it, or -1 when the chunk
    // ran out.
    virtual int ReadStateChunk(const ByteChunk* chunk, int startPos);
    virtual bool StateChunkMatches(const ByteChunk* chunk, int startPos);
    // Appends the state at startPos to out as ReadStateChunk followed by
    // WriteStateChunk would leave it, without changing the instance: the
    // position after it, or -1 for a state ReadStateChunk refuses or that is
    // cut short. By default every parameter's value, as Set stores it.
    virtual int CopyStateChunk(const ByteChunk* chunk, int startPos, ByteChunk* out) const;
    virtual void HostDetected() {}
    virtual void StateRestored() {}
    // The longest ring-out after the input fell silent, in frames at the
    // current sample rate (kInfiniteTail: without end); hosts keep the
    // plug-in running that long.
    static constexpr int kInfiniteTail = -1;
    virtual int TailSamples() const { return 0; }
    // On the wrapper's idle tick (user-interface thread, without the mutex).
    virtual void IdleTick() {}

    // ---- Parameters --------------------------------------------------------
    int NParams() const { return static_cast<int>(params.size()); }
    // nullptr for an id outside 0 ... NParams() - 1.
    IParam* GetParam(int id);
    const IParam* GetParam(int id) const;
    // Declares parameter id as continuous; a parameter that already has a
    // type keeps it and takes the new settings.
    void DeclareParameter(int id, const char* name, double defaultVal, double minVal, double maxVal, double step,
                          const char* label, const char* group, double shape);
    // From the editor: sets the value and runs ParameterChanged under the
    // mutex, then tells the host of the edit once the mutex is released (from
    // inside a hold, the idle tick tells it). Normalised value.
    void SetParameterFromEditor(int id, double normalizedValue);
    // A value the plug-in derives from others (not a user edit): set and
    // applied under the mutex, the controls follow; the host learns it from
    // the next process call's outputs, or by a values-changed notice.
    void SetDerivedParameter(int id, double normalizedValue);
    // A value set by the host: takes the mutex, sets it, runs ParameterChanged
    // and updates the controls; the host is not told.
    void SetParameterFromHost(int id, double normalizedValue);
    // Gestures around a series of SetParameterFromEditor calls (a knob drag).
    void BeginInformHostOfParamChange(int id);
    void EndInformHostOfParamChange(int id);
    // Tells the host every parameter's current value.
    void SendAllParametersToHost();

    // Appends every parameter value as a double in id order.
    bool SerializeParams(ByteChunk* chunk);
    // Reads the values back from startPos and runs ParameterChanged for every
    // id. The first id without data gets 0 and ends the reading (later ids
    // keep their values); returns the position after the last value, or -1.
    int UnserializeParams(const ByteChunk* chunk, int startPos);
    // Appends every value at startPos to out as Set stores it, changing
    // nothing; the position after the last value, or -1 when one is missing.
    int CopySerializedParams(const ByteChunk* chunk, int startPos, ByteChunk* out) const;

    // ---- Presets -----------------------------------------------------------
    int NPresets() const { return static_cast<int>(presets.size()); }
    int GetCurrentPresetIndex() const { return currentPreset.load(std::memory_order_relaxed); }
    // A copy of the slot's name, never a half-renamed one; "" for an index
    // out of range.
    std::string GetPresetName(int index) const;
    // The same into a caller's buffer (always terminated), without
    // allocating; returns the length copied.
    std::size_t CopyPresetName(int index, char* out, std::size_t size) const;
    bool IsPresetFilled(int index) const;
    // Copies the slot's chunk; false for an index out of range or an empty slot.
    bool GetPresetChunk(int index, ByteChunk* out) const;
    // Into the first slot that is not filled; false when all are.
    bool StorePresetChunk(const char* name, const ByteChunk& chunk);
    // The same, sharing the chunk instead of copying it; false for nullptr.
    bool StorePresetChunk(const char* name, std::shared_ptr<const ByteChunk> chunk);
    // Reads the slot's chunk into the instance; an unfilled slot first takes
    // the current state under a "user preset" name. On success the slot becomes
    // current, StateRestored runs and the parameter controls redraw.
    bool RecallPreset(int index);
    // The current state into the current slot; a non-empty name renames it.
    void ModifyCurrentPreset(const char* name = nullptr);
    // Tells the host that the current preset changed.
    void NotifyHostProgramChanged();
    // Tells the host that values changed which it did not set.
    void NotifyHostValuesChanged();
    // Every slot in order: a 32-bit name length, the name's bytes, one byte 1
    // when filled (0 when not), then a filled slot's chunk.
    bool SerializePresets(ByteChunk* chunk);
    // Reads slots written by SerializePresets from startPos while the data
    // lasts: names and filled flags; a filled slot's chunk is read into the
    // instance and, when that succeeds, the resulting state becomes the slot's
    // chunk. Then recalls the current preset. Returns the position after the
    // last slot read, or -1 when the data ran out.
    int UnserializePresets(const ByteChunk* chunk, int startPos);
    // Puts slots made beforehand in place of the instance's, one for each, and
    // recalls the current preset: the only work done under the mutex. The
    // given slots receive the old ones (let go of by the caller, outside the
    // mutex). False, nothing changed, when the count differs.
    bool SwapPresets(std::vector<IPreset>& slots);

    // ---- Stream, host, editor ----------------------------------------------
    double GetSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }
    // The prepared block size: the host's largest block, at most
    // kLargestPreparedBlock; 0 before the host's set-up.
    int GetBlockSize() const { return blockSize.load(std::memory_order_relaxed); }
    // Beats per minute; 0 ("no tempo") until a host gives one with a process
    // call, and again whenever a call brings no valid tempo. Nothing is derived
    // from a tempo the host never gave, so both formats start alike.
    double HostTempo() const { return hostTempo.load(std::memory_order_relaxed); }
    const char* GetHostName() const { return hostName; }
    EPlugFormat GetFormat() const { return format; }
    // Active and processing, as the host last said.
    bool IsActive() const { return active.load(std::memory_order_relaxed); }
    bool IsProcessing() const
    {
        return active.load(std::memory_order_relaxed) && processing.load(std::memory_order_relaxed);
    }
    bool IsBypassed() const { return bypassed.load(std::memory_order_relaxed); }
    // The clock that tells when process calls stopped coming: nanoseconds
    // that only go forward; nullptr (the default) is the system's coarse
    // monotonic clock (a few milliseconds' resolution, cheap enough to read in
    // every process call). Set before processing starts.
    using ProcessClock = std::int64_t (*)();
    void SetProcessClock(ProcessClock clock) { processClock = clock; }
    // True on the thread that runs this instance's process call, during it.
    bool OnAudioThread() const { return audioThread.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

    // The framework owns the graphics context from here on and deletes it
    // with the instance.
    void SetGraphicsContext(IGraphicsContext* graphics);
    IGraphicsContext* GetGraphicsContext() const { return graphicsContext.get(); }
    // Every parameter control takes its parameter's value.
    void RedrawParamControls();

    IPlugMutex& Mutex() { return mutex; }

    // ---- Identity ------------------------------------------------------------
    const char* GetEffectName() const { return effectName; }
    const char* GetProductName() const { return productName; }
    const char* GetMfrName() const { return mfrName; }
    int GetEffectVersion() const { return vendorVersion; }
    std::int32_t GetUniqueID() const { return uniqueID; }
    std::int32_t GetMfrID() const { return mfrID; }
    bool DoesStateChunks() const { return plugDoesChunks; }
    int NChannelConfigs() const { return static_cast<int>(channelConfigs.size()); }
    bool LegalIO(int nIn, int nOut) const;

    // ---- Wrapper side: what both format wrappers call ----------------------
    // A host block longer than this is no block size but a broken set-up.
    static constexpr int kLargestHostBlock = 1 << 20;
    // The plug-in prepares for at most this many frames; longer host blocks
    // are processed in slices of it.
    static constexpr int kLargestPreparedBlock = 8192;

    // The wrapper that reaches the host; nullptr tells nobody.
    void AttachHost(IPlugHost* wrapper) { host = wrapper; }
    // The host's sample rate and largest block: sizes the work buffers (the
    // block capped at kLargestPreparedBlock) and runs ApplyStreamFormat under
    // the mutex. False, nothing changed, for a rate that is not finite and
    // positive or a block outside 1 ... kLargestHostBlock.
    bool SetStreamFormat(double sampleRate, int maxBlockFrames);
    // VST 3 setActive / VST 2 effMainsChanged; runs SetActive.
    void SetActiveState(bool on);
    // VST 3 setProcessing / VST 2 effStartProcess and effStopProcess; runs
    // ProcessingChanged.
    void SetProcessingState(bool on);
    void SetBypassed(bool on) { bypassed.store(on, std::memory_order_relaxed); }
    void SetHostTempo(double bpm) { hostTempo.store(bpm, std::memory_order_relaxed); }
    // The host's name as it introduced itself; runs HostDetected.
    void SetHostName(const char* name);

    // Host bypass switches through a crossfade of this length each way.
    static constexpr double kBypassFadeSeconds = 0.01;

    // Everything a process call does runs inside one: it marks the thread as
    // this instance's audio thread, notes the time of the call, flushes
    // denormals and holds the mutex.
    // Only the mutex's holder changes the audio thread's id.
    class ProcessScope {
    public:
        explicit ProcessScope(IPlugBase& p)
            : plug(p), self(std::this_thread::get_id()), lock(p.mutex, self),
              previous(p.audioThread.load(std::memory_order_relaxed))
        {
            plug.audioThread.store(self, std::memory_order_relaxed);
            plug.lastProcessNanos.store(plug.ProcessClockNanos(), std::memory_order_relaxed);
        }
        ~ProcessScope() { plug.audioThread.store(previous, std::memory_order_relaxed); }
        ProcessScope(const ProcessScope&) = delete;
        ProcessScope& operator=(const ProcessScope&) = delete;

    private:
        IPlugBase& plug;
        std::thread::id self;
        DenormalGuard denormals;
        IMutexLock lock;
        std::thread::id previous;
    };

    // Inside a ProcessScope: nIn (0 ... 2) input and nOut (1 or 2) output
    // channels of nFrames. Two channels always reach ProcessBlock (a mono
    // input is duplicated, a mono output takes the left channel), non-finite
    // input samples as silence, long blocks in slices; a mono output takes
    // the mean of the two channels. While bypassed the input passes, reached
    // through a kBypassFadeSeconds crossfade either way; before any set-up
    // the input passes through.
    template <typename Sample>
    void ProcessReplacing(const Sample* const* in, int nIn, Sample* const* out, int nOut, int nFrames);

    // The host notifications that waited (for the mutex to be released, or
    // for a thread other than the audio thread). Does nothing on the audio
    // thread or under the mutex.
    void DeliverHostNotifications();
    // A wrapper's idle tick: the waiting notifications, then IdleTick.
    void Idle();
    // Ends every gesture the host was told of (before the host goes or is
    // replaced), so none stays open.
    void EndOpenGestures();
    // True when no process call began within the last `quiet`, counting the
    // start of processing as one.
    bool ProcessCallsStalled(std::chrono::milliseconds quiet) const;
    // For a process call's outputs: hands write(id) each parameter whose value
    // the host is to learn, in id order, visiting only the parameters noted
    // since the last call; one that write refuses (false) waits for a later
    // call. Then the program change.
    template <class Write>
    void TakePendingHostValues(Write write);
    // True when TakePendingHostValues or TakePendingProgramChange may find
    // something (a value noted meanwhile waits for the next call).
    bool HostValuesMayWait() const
    {
        for (int w = 0; w < pendingWordCount; ++w) {
            if (pendingWords[static_cast<std::size_t>(w)].load(std::memory_order_relaxed) != 0) return true;
        }
        return pendingProgram.load(std::memory_order_relaxed);
    }
    bool TakePendingProgramChange() { return Morvane::TakeFlag(pendingProgram); }
    // A value the host is to learn with a later process call's outputs (or a
    // values-changed notice): one that found no room, or a recalled preset's.
    void RequeueHostValue(int id) { NotePending(id, kPendingDerived); }
    // The host just read every value again (a state load): nothing derived
    // waits any longer.
    void ForgetDerivedValues();

private:
    struct ChannelConfig {
        int nIn;
        int nOut;
    };
    void ParseChannelIO(const char* text);
    // The instance's current state as a new chunk.
    std::shared_ptr<const ByteChunk> CurrentStateChunk();
    bool CanCallHost() const;
    // One slice of at most the prepared block: host samples (left and right
    // may be the same array; nullptr is silence) in, toRight nullptr for a
    // mono output.
    template <typename Sample>
    void ProcessSlice(const Sample* left, const Sample* right, Sample* toLeft, Sample* toRight, int n);
    void ProcessSliceWithBypass(double** inputs, double** outputs, int n);
    void NotePending(int id, std::uint8_t kind);
    bool TakePendingHostValue(int id);
    void TellHostOfEdit(int id);

    // What waits for the host, per parameter.
    static constexpr std::uint8_t kPendingEdit = 1;    // a user edit: performEdit
    static constexpr std::uint8_t kPendingDerived = 2; // a derived value: outputs or values-changed

    // Mutable so that const readers of the preset slots can take it.
    mutable IPlugMutex mutex;
    std::unique_ptr<IGraphicsContext> graphicsContext;
    std::vector<std::unique_ptr<IParam>> params;
    std::vector<IPreset> presets;
    std::atomic<int> currentPreset{0};
    int userPresetCounter = 0;
    std::vector<ChannelConfig> channelConfigs;

    IPlugHost* host = nullptr;
    std::unique_ptr<std::atomic<std::uint8_t>[]> pendingHost;
    // One bit per parameter, 64 to a word, set after its pendingHost entry
    // (so a set entry always has its bit, or gets it); a bit whose entry
    // another taker emptied meanwhile is harmless.
    static constexpr int kPendingWordBits = 64;
    std::unique_ptr<std::atomic<std::uint64_t>[]> pendingWords;
    int pendingWordCount = 0;
    std::unique_ptr<std::atomic<bool>[]> gestureOpen;
    std::atomic<bool> pendingProgram{false};
    std::atomic<bool> pendingValuesChanged{false};

    std::atomic<double> sampleRate{44100.0};
    std::atomic<int> blockSize{0};
    std::atomic<double> hostTempo{0.0};
    char hostName[128] = {};
    std::atomic<bool> active{false};
    std::atomic<bool> processing{false};
    std::atomic<bool> bypassed{false};
    std::atomic<std::thread::id> audioThread{};
    std::atomic<std::int64_t> lastProcessNanos{0}; // processClock; 0: never
    ProcessClock processClock = nullptr;
    std::int64_t ProcessClockNanos() const;
    double bypassFade = 0.0; // 0 processed ... 1 dry; audio thread only
    // Work buffers of the prepared block size: left and right in and out.
    std::vector<double> work[4];

    char effectName[128] = {};
    char productName[128] = {};
    char mfrName[128] = {};
    int vendorVersion = 0;
    std::int32_t uniqueID = 0;
    std::int32_t mfrID = 0;
    bool plugDoesChunks = true;
    EPlugFormat format;
};

template <class Write>
void IPlugBase::TakePendingHostValues(Write write)
{
    for (int w = 0; w < pendingWordCount; ++w) {
        std::atomic<std::uint64_t>& word = pendingWords[static_cast<std::size_t>(w)];
        if (word.load(std::memory_order_relaxed) == 0) continue;
        for (std::uint64_t bits = word.exchange(0, std::memory_order_acq_rel); bits != 0; bits &= bits - 1) {
            const int id = w * kPendingWordBits + __builtin_ctzll(bits);
            if (TakePendingHostValue(id) && !write(id)) RequeueHostValue(id);
        }
    }
}
