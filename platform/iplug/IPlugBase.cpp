/*
 * Holds a plug-in's parameters, presets, host notifications and audio path. Editor, host and
 * derived edits change a parameter under the mutex. Editor and derived edits also set pending
 * bits, which DeliverHostNotifications hands to the host only when CanCallHost allows it. Presets
 * share immutable state chunks, and recalling one reads its chunk into the parameters.
 * ProcessReplacing checks the host's pointers and slices blocks longer than the prepared buffers.
 * ProcessSlice widens to finite doubles, runs ProcessBlock or the bypass crossfade, and narrows
 * back.
 */
#include "platform/iplug/IPlugBase.h"

#include "platform/base/Clamp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace {

void CopyText(char* out, std::size_t outSize, const char* text)
{
    std::snprintf(out, outSize, "%s", text ? text : "");
}

std::int64_t CoarseMonotonicNanos()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    // A tv_sec of 3 and a tv_nsec of 5 give 3000000005 ns on the coarse, cheaper monotonic clock.
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

} // namespace

IPlugBase::IPlugBase(const IPlugConfig& config)
    : presets(static_cast<std::size_t>(config.nPresets > 0 ? config.nPresets : 0)), vendorVersion(config.vendorVersion),
      uniqueID(config.uniqueID), mfrID(config.mfrID), plugDoesChunks(config.plugDoesChunks), format(config.format)
{
    const int n = config.nParams > 0 ? config.nParams : 0;
    params.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) params.push_back(std::make_unique<IParam>());
    // Atomics cannot be moved, so each per-parameter flag lives in a fixed array and is zeroed by
    // store.
    pendingHost = std::make_unique<std::atomic<std::uint8_t>[]>(static_cast<std::size_t>(n));
    gestureOpen = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        pendingHost[static_cast<std::size_t>(i)].store(0);
        gestureOpen[static_cast<std::size_t>(i)].store(false);
    }
    // The division rounds up, so a partly used last word still exists: with 64 bits a word, 130
    // parameters need (130 + 63) / 64 = 3 words.
    pendingWordCount = (n + kPendingWordBits - 1) / kPendingWordBits;
    pendingWords = std::make_unique<std::atomic<std::uint64_t>[]>(static_cast<std::size_t>(pendingWordCount));
    for (int w = 0; w < pendingWordCount; ++w) pendingWords[static_cast<std::size_t>(w)].store(0);
    CopyText(effectName, sizeof(effectName), config.effectName);
    CopyText(productName, sizeof(productName), config.productName);
    CopyText(mfrName, sizeof(mfrName), config.mfrName);
    ParseChannelIO(config.channelIOStr);
}

// The graphics context goes first: its controls point into the plug-in.
IPlugBase::~IPlugBase()
{
    graphicsContext.reset();
}

// Reads pairs such as "1-1 1-2" into {1,1} and {1,2}; parsing stops at the first malformed pair
// but keeps the pairs already read.
void IPlugBase::ParseChannelIO(const char* text)
{
    const char* p = text ? text : "";
    while (*p) {
        char* end = nullptr;
        const long nIn = std::strtol(p, &end, 10);
        if (end == p || *end != '-') break;
        p = end + 1;
        const long nOut = std::strtol(p, &end, 10);
        if (end == p) break;
        channelConfigs.push_back({static_cast<int>(nIn), static_cast<int>(nOut)});
        p = end;
        while (*p == ' ') ++p;
    }
}

// With no parsed pairs, no layout is legal.
bool IPlugBase::LegalIO(int nIn, int nOut) const
{
    for (const ChannelConfig& c : channelConfigs) {
        if (c.nIn == nIn && c.nOut == nOut) return true;
    }
    return false;
}

// The default copies both channels through; the copy is skipped when a buffer already is its own
// output.
void IPlugBase::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
    for (int c = 0; c < 2; ++c) {
        if (inputs[c] != outputs[c])
            std::memmove(outputs[c], inputs[c], sizeof(double) * static_cast<std::size_t>(nFrames));
    }
}

// Appends to the chunk rather than replacing its contents; the result is false only when the chunk
// ends up holding nothing, for example with no parameters.
bool IPlugBase::WriteStateChunk(ByteChunk* chunk)
{
    SerializeParams(chunk);
    return !chunk->Empty();
}

int IPlugBase::ReadStateChunk(const ByteChunk* chunk, int startPos)
{
    return UnserializeParams(chunk, startPos);
}

bool IPlugBase::StateChunkMatches(const ByteChunk* chunk, int startPos)
{
    ByteChunk current;
    WriteStateChunk(&current);
    // Only the current state's length is compared, so bytes after it in the stored chunk do not
    // matter.
    if (startPos < 0 || chunk->Size() - startPos < current.Size()) return false;
    return std::memcmp(chunk->Bytes() + startPos, current.Bytes(), static_cast<std::size_t>(current.Size())) == 0;
}

int IPlugBase::CopyStateChunk(const ByteChunk* chunk, int startPos, ByteChunk* out) const
{
    return CopySerializedParams(chunk, startPos, out);
}

IParam* IPlugBase::GetParam(int id)
{
    return id >= 0 && id < NParams() ? params[static_cast<std::size_t>(id)].get() : nullptr;
}

const IParam* IPlugBase::GetParam(int id) const
{
    return id >= 0 && id < NParams() ? params[static_cast<std::size_t>(id)].get() : nullptr;
}

void IPlugBase::DeclareParameter(int id, const char* name, double defaultVal, double minVal, double maxVal, double step,
                                 const char* label, const char* group, double shape)
{
    if (IParam* param = GetParam(id)) param->InitDouble(name, defaultVal, minVal, maxVal, step, label, group, shape);
}

// The host is told after the lock is released, because CanCallHost refuses while this thread holds
// the mutex. The editor's own controls are not redrawn.
void IPlugBase::SetParameterFromEditor(int id, double normalizedValue)
{
    IParam* param = GetParam(id);
    if (!param) return;
    {
        IMutexLock lock(mutex);
        param->SetNormalized(normalizedValue);
        ParameterChanged(id);
    }
    NotePending(id, kPendingEdit);
    DeliverHostNotifications();
}

// Unlike an editor edit, a derived change updates the controls and waits for the next delivery,
// for example from Idle.
void IPlugBase::SetDerivedParameter(int id, double normalizedValue)
{
    IParam* param = GetParam(id);
    if (!param) return;
    IMutexLock lock(mutex);
    param->SetNormalized(normalizedValue);
    ParameterChanged(id);
    if (graphicsContext) graphicsContext->ApplyParameterToControls(id, param->GetNormalized());
    NotePending(id, kPendingDerived);
}

// No pending mark is set, so a value that came from the host is never reported back to it.
void IPlugBase::SetParameterFromHost(int id, double normalizedValue)
{
    IParam* param = GetParam(id);
    if (!param) return;
    IMutexLock lock(mutex);
    param->SetNormalized(normalizedValue);
    ParameterChanged(id);
    if (graphicsContext) graphicsContext->ApplyParameterToControls(id, param->GetNormalized());
}

// A gesture that cannot reach the host now is not begun, so no end goes out
// without its begin.
void IPlugBase::BeginInformHostOfParamChange(int id)
{
    if (!GetParam(id) || !CanCallHost()) return;
    // The exchange sends BeginEdit once per gesture, however often this is called.
    if (!gestureOpen[static_cast<std::size_t>(id)].exchange(true)) host->BeginEdit(id);
}

void IPlugBase::EndInformHostOfParamChange(int id)
{
    if (!GetParam(id) || !CanCallHost()) return;
    // Queued edits go out first, so their PerformEdit calls land inside the gesture.
    DeliverHostNotifications();
    if (gestureOpen[static_cast<std::size_t>(id)].exchange(false)) host->EndEdit(id);
}

void IPlugBase::SendAllParametersToHost()
{
    for (int id = 0; id < NParams(); ++id) NotePending(id, kPendingEdit);
    DeliverHostNotifications();
}

// ---- Telling the host ---------------------------------------------------------

bool IPlugBase::CanCallHost() const
{
    // The host is called only from a non-audio thread that does not hold the mutex, and only while
    // the host listens.
    return host && !OnAudioThread() && !mutex.HeldByThisThread() && host->HostListens();
}

void IPlugBase::NotePending(int id, std::uint8_t kind)
{
    if (id < 0 || id >= NParams()) return;
    // Kinds are OR'd, so an edit and a derived change can pend together. The summary word marks
    // the parameter as well.
    pendingHost[static_cast<std::size_t>(id)].fetch_or(kind, std::memory_order_acq_rel);
    pendingWords[static_cast<std::size_t>(id / kPendingWordBits)].fetch_or(std::uint64_t{1} << (id % kPendingWordBits),
                                                                           std::memory_order_acq_rel);
}

void IPlugBase::TellHostOfEdit(int id)
{
    // A lone edit is wrapped in its own BeginEdit and EndEdit; inside an open gesture it is sent
    // as it stands.
    const bool inGesture = gestureOpen[static_cast<std::size_t>(id)].load(std::memory_order_relaxed);
    if (!inGesture) host->BeginEdit(id);
    host->PerformEdit(id, params[static_cast<std::size_t>(id)]->GetNormalized());
    if (!inGesture) host->EndEdit(id);
}

// While the host processes, derived values wait for the next process call's
// outputs where the format has them; otherwise one values-changed notice
// covers them all.
void IPlugBase::DeliverHostNotifications()
{
    if (!CanCallHost()) return;
    // When process outputs will carry derived values, only edits are taken here and derived bits
    // stay pending.
    const bool outputsWillTell = IsProcessing() && host->HasProcessOutputs();
    const std::uint8_t take = outputsWillTell ? kPendingEdit : (kPendingEdit | kPendingDerived);
    bool derived = false;
    for (int id = 0; id < NParams(); ++id) {
        std::atomic<std::uint8_t>& pending = pendingHost[static_cast<std::size_t>(id)];
        // The plain load skips the atomic read-modify-write for the many parameters with nothing
        // pending.
        if ((pending.load(std::memory_order_relaxed) & take) == 0) continue;
        const std::uint8_t taken =
            pending.fetch_and(static_cast<std::uint8_t>(~take), std::memory_order_acq_rel) & take;
        // A parameter with both kinds pending gets a PerformEdit, and its derived bit alone does
        // not trigger ValuesChanged.
        if (taken & kPendingEdit)
            TellHostOfEdit(id);
        else if (taken & kPendingDerived)
            derived = true;
    }
    if (pendingProgram.exchange(false, std::memory_order_acq_rel)) host->ProgramChanged();
    // A single ValuesChanged covers every derived change found in this pass.
    if (pendingValuesChanged.exchange(false, std::memory_order_acq_rel) || derived) host->ValuesChanged();
}

void IPlugBase::Idle()
{
    DeliverHostNotifications();
    IdleTick();
}

// Flags are cleared even when the host no longer listens, so a later gesture can begin again.
void IPlugBase::EndOpenGestures()
{
    if (!host || OnAudioThread() || mutex.HeldByThisThread()) return;
    for (int id = 0; id < NParams(); ++id) {
        if (!gestureOpen[static_cast<std::size_t>(id)].exchange(false)) continue;
        if (host->HostListens()) host->EndEdit(id);
    }
}

bool IPlugBase::TakePendingHostValue(int id)
{
    if (id < 0 || id >= NParams()) return false;
    std::atomic<std::uint8_t>& pending = pendingHost[static_cast<std::size_t>(id)];
    // Clears every pending kind at once; the load avoids a write for parameters that have nothing
    // pending.
    return pending.load(std::memory_order_relaxed) != 0 && pending.exchange(0, std::memory_order_acq_rel) != 0;
}

void IPlugBase::ForgetDerivedValues()
{
    for (int id = 0; id < NParams(); ++id)
        pendingHost[static_cast<std::size_t>(id)].fetch_and(static_cast<std::uint8_t>(~kPendingDerived));
    pendingValuesChanged.store(false, std::memory_order_relaxed);
}

bool IPlugBase::SerializeParams(ByteChunk* chunk)
{
    IMutexLock lock(mutex);
    // The state is one double per parameter, in declaration order.
    for (const auto& param : params) chunk->PutDouble(param->Value());
    return true;
}

int IPlugBase::UnserializeParams(const ByteChunk* chunk, int startPos)
{
    IMutexLock lock(mutex);
    int pos = startPos;
    for (auto& param : params) {
        double v = 0.0;
        // A failed read sets that parameter to 0 and stops, leaving later parameters as they were,
        // and the result is then negative. ParameterChanged still runs for every parameter.
        pos = pos >= 0 ? chunk->GetDouble(&v, pos) : -1;
        if (pos < 0) {
            param->Set(0.0);
            break;
        }
        param->Set(v);
    }
    for (int id = 0; id < NParams(); ++id) ParameterChanged(id);
    return pos;
}

int IPlugBase::CopySerializedParams(const ByteChunk* chunk, int startPos, ByteChunk* out) const
{
    if (!chunk || !out) return -1;
    int pos = startPos;
    for (const auto& param : params) {
        double v = 0.0;
        pos = pos >= 0 ? chunk->GetDouble(&v, pos) : -1;
        if (pos < 0) return -1;
        // Validates and bounds a copy without touching the live parameters. A short read returns
        // -1, and out may keep the values copied so far.
        out->PutDouble(param->Bounded(v));
    }
    return pos;
}

std::string IPlugBase::GetPresetName(int index) const
{
    char name[IPreset::kMaxNameLength];
    CopyPresetName(index, name, sizeof name);
    return name;
}

std::size_t IPlugBase::CopyPresetName(int index, char* out, std::size_t size) const
{
    if (index >= 0 && index < NPresets()) return presets[static_cast<std::size_t>(index)].name.Get(out, size);
    if (out && size > 0) *out = '\0';
    return 0;
}

bool IPlugBase::IsPresetFilled(int index) const
{
    return index >= 0 && index < NPresets() && presets[static_cast<std::size_t>(index)].filled;
}

bool IPlugBase::GetPresetChunk(int index, ByteChunk* out) const
{
    IMutexLock lock(mutex);
    if (!IsPresetFilled(index)) return false;
    // out is cleared only when the slot is filled.
    out->Clear();
    out->PutChunk(*presets[static_cast<std::size_t>(index)].chunk);
    return true;
}

bool IPlugBase::StorePresetChunk(const char* name, const ByteChunk& chunk)
{
    // The stored copy cannot change when the caller's chunk does.
    auto copy = std::make_shared<ByteChunk>();
    copy->PutChunk(chunk);
    return StorePresetChunk(name, std::shared_ptr<const ByteChunk>(std::move(copy)));
}

bool IPlugBase::StorePresetChunk(const char* name, std::shared_ptr<const ByteChunk> chunk)
{
    if (!chunk) return false;
    IMutexLock lock(mutex);
    // Only the first unfilled slot takes the chunk; when every slot is filled nothing is stored
    // and the result is false.
    for (IPreset& preset : presets) {
        if (preset.filled) continue;
        preset.name.Set(name);
        preset.chunk = std::move(chunk);
        preset.filled = true;
        return true;
    }
    return false;
}

std::shared_ptr<const ByteChunk> IPlugBase::CurrentStateChunk()
{
    auto chunk = std::make_shared<ByteChunk>();
    WriteStateChunk(chunk.get());
    return chunk;
}

// A filled slot only reads its chunk here. An unfilled one has no chunk yet,
// so giving it one lets go of nothing.
bool IPlugBase::RecallPreset(int index)
{
    if (index < 0 || index >= NPresets()) return false;
    IMutexLock lock(mutex);
    IPreset& preset = presets[static_cast<std::size_t>(index)];
    // An unfilled slot is named "user preset 1", "user preset 2" and so on, and it takes the
    // current state.
    if (!preset.filled) {
        preset.name.Format("user preset %d", ++userPresetCounter);
        preset.chunk = CurrentStateChunk();
        preset.filled = true;
    }
    // With no parameters the read returns position 0, so the recall counts as failed.
    if (ReadStateChunk(preset.chunk.get(), 0) <= 0) return false;
    currentPreset.store(index, std::memory_order_relaxed);
    StateRestored();
    RedrawParamControls();
    return true;
}

void IPlugBase::ModifyCurrentPreset(const char* name)
{
    IMutexLock lock(mutex);
    const int index = GetCurrentPresetIndex();
    if (index < 0 || index >= NPresets()) return;
    IPreset& preset = presets[static_cast<std::size_t>(index)];
    preset.chunk = CurrentStateChunk();
    preset.filled = true;
    // A null or empty name keeps the preset's old name.
    if (name && *name) preset.name.Set(name);
}

void IPlugBase::NotifyHostProgramChanged()
{
    // If the host cannot be called now, the flag waits for a later delivery such as Idle.
    pendingProgram.store(true, std::memory_order_release);
    DeliverHostNotifications();
}

void IPlugBase::NotifyHostValuesChanged()
{
    pendingValuesChanged.store(true, std::memory_order_release);
    DeliverHostNotifications();
}

bool IPlugBase::SerializePresets(ByteChunk* chunk)
{
    IMutexLock lock(mutex);
    for (const IPreset& preset : presets) {
        char name[IPreset::kMaxNameLength];
        preset.name.Get(name, sizeof name);
        // Each slot is its name, one filled byte and, only when that byte is 1, its state chunk.
        chunk->PutStr(name);
        const std::uint8_t filled = preset.filled ? 1 : 0;
        chunk->PutBytes(&filled, 1);
        if (preset.filled) chunk->PutChunk(*preset.chunk);
    }
    return true;
}

int IPlugBase::UnserializePresets(const ByteChunk* chunk, int startPos)
{
    IMutexLock lock(mutex);
    int pos = startPos;
    for (IPreset& preset : presets) {
        if (pos < 0) break;
        char name[IPreset::kMaxNameLength];
        std::uint8_t filled = 0;
        pos = chunk->GetStr(name, sizeof(name), pos);
        if (pos >= 0) pos = chunk->GetBytes(&filled, 1, pos);
        if (pos < 0) break;
        preset.name.Set(name);
        // An unfilled entry leaves the slot's own chunk and filled flag as they were.
        if (!filled) continue;
        pos = ReadStateChunk(chunk, pos);
        if (pos < 0) break;
        // The stored chunk is written again from the parameters just read, so it holds bounded
        // values.
        preset.chunk = CurrentStateChunk();
        preset.filled = true;
    }
    // Runs even after a failed read, and it overwrites the parameters that loading changed.
    RecallPreset(GetCurrentPresetIndex());
    return pos;
}

// Slot by slot, so the name buffers stay where readers found them.
bool IPlugBase::SwapPresets(std::vector<IPreset>& slots)
{
    if (slots.size() != presets.size()) return false;
    IMutexLock lock(mutex);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        IPreset& preset = presets[i];
        IPreset& slot = slots[i];
        char name[IPreset::kMaxNameLength];
        char incoming[IPreset::kMaxNameLength];
        preset.name.Get(name, sizeof name);
        slot.name.Get(incoming, sizeof incoming);
        preset.name.Set(incoming);
        slot.name.Set(name);
        std::swap(preset.filled, slot.filled);
        // The caller's slots come back holding the former presets.
        preset.chunk.swap(slot.chunk);
    }
    RecallPreset(GetCurrentPresetIndex());
    return true;
}

void IPlugBase::SetGraphicsContext(IGraphicsContext* graphics)
{
    // Takes ownership and deletes any previous context.
    graphicsContext.reset(graphics);
}

void IPlugBase::RedrawParamControls()
{
    if (!graphicsContext) return;
    for (int id = 0; id < NParams(); ++id) {
        graphicsContext->ApplyParameterToControls(id, params[static_cast<std::size_t>(id)]->GetNormalized());
    }
}

void IPlugBase::SetHostName(const char* name)
{
    CopyText(hostName, sizeof(hostName), name);
    HostDetected();
}

// ---- Processing -------------------------------------------------------------------

// The buffers are made before the mutex is taken; the audio thread only ever
// sees whole sets.
bool IPlugBase::SetStreamFormat(double rate, int maxBlockFrames)
{
    if (!std::isfinite(rate) || rate <= 0.0) return false;
    if (maxBlockFrames <= 0 || maxBlockFrames > kLargestHostBlock) return false;
    // Host blocks longer than kLargestPreparedBlock are later processed in slices of the prepared
    // size.
    const int frames = std::min(maxBlockFrames, kLargestPreparedBlock);
    std::vector<double> fresh[4];
    for (auto& buffer : fresh) buffer.assign(static_cast<std::size_t>(frames), 0.0);
    IMutexLock lock(mutex);
    // The lock is released before fresh is destroyed, so the old buffers are freed outside the
    // mutex.
    for (int i = 0; i < 4; ++i) work[i].swap(fresh[i]);
    sampleRate.store(rate, std::memory_order_relaxed);
    blockSize.store(frames, std::memory_order_relaxed);
    ApplyStreamFormat();
    return true;
}

// Switching on takes the mutex once, so a process call or hook in progress
// has ended before the flag changes.
void IPlugBase::SetActiveState(bool on)
{
    if (on) {
        // The empty scope only waits for the mutex's current holder.
        IMutexLock lock(mutex);
    }
    active.store(on, std::memory_order_relaxed);
    SetActive(on);
}

// Starting to process counts as a process call for ProcessCallsStalled: the
// first block gets its time to come.
void IPlugBase::SetProcessingState(bool on)
{
    if (on) lastProcessNanos.store(ProcessClockNanos(), std::memory_order_relaxed);
    processing.store(on, std::memory_order_relaxed);
    ProcessingChanged(on);
}

bool IPlugBase::ProcessCallsStalled(std::chrono::milliseconds quiet) const
{
    const std::int64_t last = lastProcessNanos.load(std::memory_order_relaxed);
    // With a quiet time of 50 ms, calls count as stalled once 50,000,000 ns pass without one.
    return ProcessClockNanos() - last >= std::chrono::duration_cast<std::chrono::nanoseconds>(quiet).count();
}

std::int64_t IPlugBase::ProcessClockNanos() const
{
    // An injected clock takes the coarse clock's place when one is set.
    return processClock ? processClock() : CoarseMonotonicNanos();
}

namespace {

// The host's left and right samples (the same array for a mono input) as
// finite doubles.
template <typename Sample>
void WidenFinite(const Sample* __restrict left, const Sample* __restrict right, double* __restrict toLeft,
                 double* __restrict toRight, int n)
{
    for (int i = 0; i < n; ++i) {
        toLeft[i] = Morvane::FiniteSample(static_cast<double>(left[i]));
        toRight[i] = Morvane::FiniteSample(static_cast<double>(right[i]));
    }
}

template <typename Sample>
void Narrow(const double* __restrict left, const double* __restrict right, Sample* __restrict toLeft,
            Sample* __restrict toRight, int n)
{
    for (int i = 0; i < n; ++i) {
        toLeft[i] = static_cast<Sample>(left[i]);
        toRight[i] = static_cast<Sample>(right[i]);
    }
}

template <typename Sample>
void NarrowToMono(const double* __restrict left, const double* __restrict right, Sample* __restrict to, int n)
{
    // A mono output is the average: a left of 0.2 and a right of 0.4 give 0.3.
    for (int i = 0; i < n; ++i) to[i] = static_cast<Sample>(0.5 * (left[i] + right[i]));
}

// Before any set-up: each output takes its input channel (or the last one),
// non-finite samples as silence.
template <typename Sample>
[[gnu::noinline]] void PassThrough(const Sample* const* in, int nIn, Sample* const* out, int nOut, int nFrames)
{
    for (int c = 0; c < nOut; ++c) {
        Sample* dst = out[c];
        if (nIn == 0)
            std::fill(dst, dst + nFrames, Sample(0));
        else {
            // Outputs beyond the inputs repeat the last input: one input and two outputs both copy
            // in[0].
            const Sample* src = in[std::min(c, nIn - 1)];
            for (int i = 0; i < nFrames; ++i) dst[i] = Morvane::FiniteSample(src[i]);
        }
    }
}

// A block longer than the prepared one, as consecutive calls of at most
// `block` frames each. Kept out of line, so that the usual call of one slice
// saves no registers for the loop.
template <typename Sample>
[[gnu::noinline]] void ProcessInSlices(IPlugBase& plug, const Sample* const* in, int nIn, Sample* const* out, int nOut,
                                       int nFrames, int block)
{
    // 1000 frames with a block of 256 become calls of 256, 256, 256 and 232, each of which goes
    // straight to ProcessSlice.
    for (int offset = 0; offset < nFrames; offset += block) {
        const Sample* sliceIn[2] = {};
        Sample* sliceOut[2] = {};
        for (int c = 0; c < nIn; ++c) sliceIn[c] = in[c] + offset;
        for (int c = 0; c < nOut; ++c) sliceOut[c] = out[c] + offset;
        plug.ProcessReplacing(sliceIn, nIn, sliceOut, nOut, std::min(block, nFrames - offset));
    }
}

} // namespace

// Whatever the host hands in, nothing non-finite enters the chain or leaves
// the plug-in, bypassed or not.
template <typename Sample>
void IPlugBase::ProcessReplacing(const Sample* const* in, int nIn, Sample* const* out, int nOut, int nFrames)
{
    // Missing outputs leave the call without effect; missing inputs are treated as silence.
    if (!out || nOut < 1 || nFrames <= 0 || !out[0]) return;
    nOut = std::min(nOut, 2);
    if (nOut == 2 && !out[1]) return;
    nIn = in ? std::clamp(nIn, 0, 2) : 0;
    if (nIn > 0 && (!in[0] || (nIn == 2 && !in[1]))) nIn = 0;
    // The block is the smaller of the reported size and the buffers actually held.
    const int block = std::min<int>(GetBlockSize(), static_cast<int>(work[0].size()));
    if (block <= 0) {
        PassThrough(in, nIn, out, nOut, nFrames);
        return;
    }
    if (nFrames > block) {
        ProcessInSlices(*this, in, nIn, out, nOut, nFrames, block);
        return;
    }
    // With a mono input, in[nIn - 1] is in[0], so both work channels read the same samples.
    ProcessSlice(nIn > 0 ? in[0] : nullptr, nIn > 0 ? in[nIn - 1] : nullptr, out[0], nOut == 2 ? out[1] : nullptr,
                 nFrames);
}

template <typename Sample>
void IPlugBase::ProcessSlice(const Sample* left, const Sample* right, Sample* toLeft, Sample* toRight, int n)
{
    double* inputs[2] = {work[0].data(), work[1].data()};
    double* outputs[2] = {work[2].data(), work[3].data()};
    if (left) {
        WidenFinite(left, right, inputs[0], inputs[1], n);
    } else {
        std::fill(inputs[0], inputs[0] + n, 0.0);
        std::fill(inputs[1], inputs[1] + n, 0.0);
    }
    if (IsBypassed() || bypassFade > 0.0)
        ProcessSliceWithBypass(inputs, outputs, n);
    else
        ProcessBlock(inputs, outputs, n);
    if (toRight)
        Narrow(outputs[0], outputs[1], toLeft, toRight, n);
    else
        NarrowToMono(outputs[0], outputs[1], toLeft, n);
}

// Fully bypassed, the plug-in rests and the input passes; while the fade
// runs (either way) the plug-in processes and its output is mixed with the
// input, so switching never clicks.
void IPlugBase::ProcessSliceWithBypass(double** inputs, double** outputs, int n)
{
    const double target = IsBypassed() ? 1.0 : 0.0;
    if (target == 1.0 && bypassFade >= 1.0) {
        for (int c = 0; c < 2; ++c) std::copy(inputs[c], inputs[c] + n, outputs[c]);
        return;
    }
    ProcessBlock(inputs, outputs, n);
    if (target == 0.0 && bypassFade <= 0.0) return;
    // The fade spans kBypassFadeSeconds × rate samples, never fewer than one; 480 samples give
    // steps of 1/480.
    const double step = 1.0 / std::max(1.0, kBypassFadeSeconds * GetSampleRate());
    for (int i = 0; i < n; ++i) {
        // The fade moves before each sample is mixed and stops exactly at its target.
        bypassFade = target > bypassFade ? std::min(target, bypassFade + step) : std::max(target, bypassFade - step);
        for (int c = 0; c < 2; ++c) outputs[c][i] = (1.0 - bypassFade) * outputs[c][i] + bypassFade * inputs[c][i];
    }
}

// The template is defined only here, so both host sample types are instantiated explicitly.
template void IPlugBase::ProcessReplacing<float>(const float* const*, int, float* const*, int, int);
template void IPlugBase::ProcessReplacing<double>(const double* const*, int, double* const*, int, int);
