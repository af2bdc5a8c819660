#pragma once

#include "platform/igraphics/IGraphicsContext.h"
#include "platform/iplug/ByteChunk.h"
#include "platform/iplug/IParam.h"
#include "platform/iplug/IPlugMutex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// What a plug-in hands its framework base at construction.
struct IPlugConfig {
    int nParams = 0;
    int nPresets = 0;
    const char* channelIOStr = "";  // e.g. "1-1 2-2": inputs-outputs pairs
    const char* effectName = "";
    const char* productName = "";
    const char* mfrName = "";
    int vendorVersion = 0;  // major << 16 | minor << 8 | patch
    std::int32_t uniqueID = 0;
    std::int32_t mfrID = 0;
    bool plugDoesChunks = true;
};

// A preset slot: a name in a fixed buffer (any thread may rename it while the
// editor or the host reads it) and the state chunk it recalls, set exactly
// when the slot is filled. A chunk is never changed once stored, so slots of
// many instances can share one (the factory presets); writing a slot gives it
// a new chunk. Slots change only under the plug-in mutex, and the audio thread
// (recalling) at most fills a slot that had no chunk, so it never lets go of a
// chunk's last owner.
struct IPreset {
    static constexpr int kMaxNameLength = 256;

    bool filled = false;
    char name[kMaxNameLength] = "empty";
    std::shared_ptr<const ByteChunk> chunk;
};

// The format-independent plug-in base: parameters, preset slots, the plug-in
// mutex, the stream format, the host tempo and the editor's graphics context.
// A format wrapper derives from it and calls the hooks; the plug-in overrides
// the hooks.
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
    // The host switches processing on or off; called without the mutex.
    virtual void SetActive(bool /*active*/) {}
    // Appends the state; true when the chunk is not empty afterwards.
    virtual bool WriteStateChunk(ByteChunk* chunk);
    // Reads a state at startPos; the position after it, or -1 when the chunk
    // ran out.
    virtual int ReadStateChunk(const ByteChunk* chunk, int startPos);
    virtual bool StateChunkMatches(const ByteChunk* chunk, int startPos);
    virtual void HostDetected() {}
    virtual void StateRestored() {}

    // ---- Parameters --------------------------------------------------------
    int NParams() const { return static_cast<int>(params.size()); }
    // nullptr for an id outside 0 ... NParams() - 1.
    IParam* GetParam(int id);
    const IParam* GetParam(int id) const;
    // Declares parameter id as continuous; a parameter that already has a
    // type keeps it and takes the new settings.
    void DeclareParameter(int id, const char* name, double defaultVal, double minVal, double maxVal,
                          double step, const char* label, const char* group, double shape);
    // From the editor (or the plug-in's own code): takes the mutex, sets the
    // value, tells the host and runs ParameterChanged. Normalised value.
    void SetParameterFromEditor(int id, double normalizedValue);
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

    // ---- Presets -----------------------------------------------------------
    int NPresets() const { return static_cast<int>(presets.size()); }
    int GetCurrentPresetIndex() const { return currentPreset.load(std::memory_order_relaxed); }
    // "" for an index out of range.
    const char* GetPresetName(int index) const;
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
    // Every slot in order: a 32-bit name length, the name's bytes, one byte 1
    // when filled (0 when not), then a filled slot's chunk.
    bool SerializePresets(ByteChunk* chunk);
    // Reads slots written by SerializePresets from startPos while the data
    // lasts: names and filled flags; a filled slot's chunk is read into the
    // instance and, when that succeeds, the resulting state becomes the slot's
    // chunk. Then recalls the current preset. Returns the position after the
    // last slot read, or -1 when the data ran out.
    int UnserializePresets(const ByteChunk* chunk, int startPos);

    // ---- Stream, host, editor ----------------------------------------------
    double GetSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }
    int GetBlockSize() const { return blockSize.load(std::memory_order_relaxed); }
    // Beats per minute: 120 until the host says otherwise, 0 when the host
    // reports no valid tempo.
    double HostTempo() const { return hostTempo.load(std::memory_order_relaxed); }
    const char* GetHostName() const { return hostName; }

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

protected:
    // ---- Wrapper side ------------------------------------------------------
    // How a wrapper tells its host; the default tells nobody.
    virtual void InformHostOfParamChange(int /*id*/, double /*normalizedValue*/) {}
    virtual void BeginInformHostOfParamChangeImpl(int /*id*/) {}
    virtual void EndInformHostOfParamChangeImpl(int /*id*/) {}
    virtual void InformHostOfProgramChange() {}

    // A value set by the host: takes the mutex, sets it, runs ParameterChanged
    // and updates the controls; the host is not told.
    void SetParameterFromHost(int id, double normalizedValue);
    void SetSampleRate(double rate) { sampleRate.store(rate, std::memory_order_relaxed); }
    void SetBlockSize(int frames) { blockSize.store(frames, std::memory_order_relaxed); }
    void SetHostTempo(double bpm) { hostTempo.store(bpm, std::memory_order_relaxed); }
    void SetHost(const char* name);

private:
    struct ChannelConfig {
        int nIn;
        int nOut;
    };
    void ParseChannelIO(const char* text);
    // The instance's current state as a new chunk.
    std::shared_ptr<const ByteChunk> CurrentStateChunk();

    // Mutable so that const readers of the preset slots can take it.
    mutable IPlugMutex mutex;
    std::unique_ptr<IGraphicsContext> graphicsContext;
    std::vector<std::unique_ptr<IParam>> params;
    std::vector<IPreset> presets;
    std::atomic<int> currentPreset{0};
    int userPresetCounter = 0;
    std::vector<ChannelConfig> channelConfigs;

    std::atomic<double> sampleRate{44100.0};
    std::atomic<int> blockSize{0};
    std::atomic<double> hostTempo{120.0};
    char hostName[128] = {};

    char effectName[128] = {};
    char productName[128] = {};
    char mfrName[128] = {};
    int vendorVersion = 0;
    std::int32_t uniqueID = 0;
    std::int32_t mfrID = 0;
    bool plugDoesChunks = true;
};
