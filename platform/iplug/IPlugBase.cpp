#include "platform/iplug/IPlugBase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

void CopyText(char* out, std::size_t outSize, const char* text)
{
    std::snprintf(out, outSize, "%s", text ? text : "");
}

} // namespace

IPlugBase::IPlugBase(const IPlugConfig& config)
    : presets(static_cast<std::size_t>(config.nPresets > 0 ? config.nPresets : 0)),
      vendorVersion(config.vendorVersion),
      uniqueID(config.uniqueID),
      mfrID(config.mfrID),
      plugDoesChunks(config.plugDoesChunks)
{
    const int n = config.nParams > 0 ? config.nParams : 0;
    params.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) params.push_back(std::make_unique<IParam>());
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

bool IPlugBase::LegalIO(int nIn, int nOut) const
{
    for (const ChannelConfig& c : channelConfigs) {
        if (c.nIn == nIn && c.nOut == nOut) return true;
    }
    return false;
}

void IPlugBase::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
    for (int c = 0; c < 2; ++c) {
        if (inputs[c] != outputs[c]) std::memmove(outputs[c], inputs[c], sizeof(double) * static_cast<std::size_t>(nFrames));
    }
}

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
    if (startPos < 0 || chunk->Size() - startPos < current.Size()) return false;
    return std::memcmp(chunk->Bytes() + startPos, current.Bytes(), static_cast<std::size_t>(current.Size())) == 0;
}

IParam* IPlugBase::GetParam(int id)
{
    return id >= 0 && id < NParams() ? params[static_cast<std::size_t>(id)].get() : nullptr;
}

const IParam* IPlugBase::GetParam(int id) const
{
    return id >= 0 && id < NParams() ? params[static_cast<std::size_t>(id)].get() : nullptr;
}

void IPlugBase::DeclareParameter(int id, const char* name, double defaultVal, double minVal, double maxVal,
                                 double step, const char* label, const char* group, double shape)
{
    if (IParam* param = GetParam(id)) param->InitDouble(name, defaultVal, minVal, maxVal, step, label, group, shape);
}

void IPlugBase::SetParameterFromEditor(int id, double normalizedValue)
{
    IParam* param = GetParam(id);
    if (!param) return;
    IMutexLock lock(mutex);
    param->SetNormalized(normalizedValue);
    InformHostOfParamChange(id, param->GetNormalized());
    ParameterChanged(id);
}

void IPlugBase::SetParameterFromHost(int id, double normalizedValue)
{
    IParam* param = GetParam(id);
    if (!param) return;
    IMutexLock lock(mutex);
    param->SetNormalized(normalizedValue);
    ParameterChanged(id);
    if (graphicsContext) graphicsContext->ApplyParameterToControls(id, param->GetNormalized());
}

void IPlugBase::BeginInformHostOfParamChange(int id)
{
    if (GetParam(id)) BeginInformHostOfParamChangeImpl(id);
}

void IPlugBase::EndInformHostOfParamChange(int id)
{
    if (GetParam(id)) EndInformHostOfParamChangeImpl(id);
}

void IPlugBase::SendAllParametersToHost()
{
    for (int id = 0; id < NParams(); ++id) InformHostOfParamChange(id, params[static_cast<std::size_t>(id)]->GetNormalized());
}

bool IPlugBase::SerializeParams(ByteChunk* chunk)
{
    IMutexLock lock(mutex);
    for (const auto& param : params) chunk->PutDouble(param->Value());
    return true;
}

int IPlugBase::UnserializeParams(const ByteChunk* chunk, int startPos)
{
    IMutexLock lock(mutex);
    int pos = startPos;
    for (auto& param : params) {
        double v = 0.0;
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

const char* IPlugBase::GetPresetName(int index) const
{
    return index >= 0 && index < NPresets() ? presets[static_cast<std::size_t>(index)].name : "";
}

bool IPlugBase::IsPresetFilled(int index) const
{
    return index >= 0 && index < NPresets() && presets[static_cast<std::size_t>(index)].filled;
}

bool IPlugBase::GetPresetChunk(int index, ByteChunk* out) const
{
    IMutexLock lock(mutex);
    if (!IsPresetFilled(index)) return false;
    out->Clear();
    out->PutChunk(*presets[static_cast<std::size_t>(index)].chunk);
    return true;
}

bool IPlugBase::StorePresetChunk(const char* name, const ByteChunk& chunk)
{
    auto copy = std::make_shared<ByteChunk>();
    copy->PutChunk(chunk);
    return StorePresetChunk(name, std::shared_ptr<const ByteChunk>(std::move(copy)));
}

bool IPlugBase::StorePresetChunk(const char* name, std::shared_ptr<const ByteChunk> chunk)
{
    if (!chunk) return false;
    IMutexLock lock(mutex);
    for (IPreset& preset : presets) {
        if (preset.filled) continue;
        CopyText(preset.name, sizeof(preset.name), name);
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
    if (!preset.filled) {
        std::snprintf(preset.name, sizeof(preset.name), "user preset %d", ++userPresetCounter);
        preset.chunk = CurrentStateChunk();
        preset.filled = true;
    }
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
    if (name && *name) CopyText(preset.name, sizeof(preset.name), name);
}

void IPlugBase::NotifyHostProgramChanged()
{
    InformHostOfProgramChange();
}

bool IPlugBase::SerializePresets(ByteChunk* chunk)
{
    IMutexLock lock(mutex);
    for (const IPreset& preset : presets) {
        chunk->PutStr(preset.name);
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
        CopyText(preset.name, sizeof(preset.name), name);
        if (!filled) continue;
        pos = ReadStateChunk(chunk, pos);
        if (pos < 0) break;
        preset.chunk = CurrentStateChunk();
        preset.filled = true;
    }
    RecallPreset(GetCurrentPresetIndex());
    return pos;
}

void IPlugBase::SetGraphicsContext(IGraphicsContext* graphics)
{
    graphicsContext.reset(graphics);
}

void IPlugBase::RedrawParamControls()
{
    if (!graphicsContext) return;
    for (int id = 0; id < NParams(); ++id) {
        graphicsContext->ApplyParameterToControls(id, params[static_cast<std::size_t>(id)]->GetNormalized());
    }
}

void IPlugBase::SetHost(const char* name)
{
    CopyText(hostName, sizeof(hostName), name);
    HostDetected();
}
