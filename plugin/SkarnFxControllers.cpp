// The small controller operations the editor reads: filter types, the program
// display name, the distortion type and the last file names.
#include "plugin/SkarnFx.h"

#include "platform/iplug/FxpProgramFile.h"

#include <cstdio>

namespace {

std::string FilterTypeText(int type, bool shortName)
{
    if (type < 0 || type >= Morvane::FilterUnit::kTypeCount) return {};
    return shortName ? Morvane::FilterUnit::TypeShortName(type) : Morvane::FilterUnit::TypeName(type);
}

} // namespace

std::string SkarnFx::Filter1TypeName() const
{
    return FilterTypeText(Filter1TypeIndex(), false);
}

std::string SkarnFx::Filter2TypeName() const
{
    return FilterTypeText(Filter2TypeIndex(), false);
}

std::string SkarnFx::Filter1TypeShortName() const
{
    return FilterTypeText(Filter1TypeIndex(), true);
}

std::string SkarnFx::Filter2TypeShortName() const
{
    return FilterTypeText(Filter2TypeIndex(), true);
}

int SkarnFx::Filter1TypeIndex() const
{
    return filterUnit.type1.load(std::memory_order_relaxed);
}

int SkarnFx::Filter2TypeIndex() const
{
    return filterUnit.type2.load(std::memory_order_relaxed);
}

std::string SkarnFx::CurrentPresetDisplayName() const
{
    constexpr std::size_t kDisplayNameLength = 255;
    const int n = GetCurrentPresetIndex();
    char name[IPreset::kMaxNameLength];
    CopyPresetName(n, name, sizeof name);
    char number[16];
    std::snprintf(number, sizeof number, "%02d: ", n + 1);
    std::string text = std::string(number) + name;
    if (text.size() > kDisplayNameLength) text.resize(kDisplayNameLength);
    return text;
}

std::string SkarnFx::LastCurveFileName() const
{
    return configuration.LastCurveFile();
}

std::string SkarnFx::LastProgramFileName() const
{
    return configuration.LastProgramFile();
}

int SkarnFx::CurrentDistortionType() const
{
    return distortion.preview.distortion.typeId;
}

void SkarnFx::SaveProgramFile(const std::string& path)
{
    SaveProgramFile(path.c_str());
}

void SkarnFx::LoadProgramFile(const std::string& path)
{
    LoadProgramFile(path.c_str());
}

// Only the VST 2 module has .fxp files; the VST 3 module leaves the path,
// the files and the state alone. A saved file and a loaded one, in either
// form, become the last program file; a failed load leaves it.
bool SkarnFx::SaveFxpFile(const std::string& path)
{
    if (GetFormat() != EPlugFormat::VST2 || path.empty()) return false;
    if (!FxpProgramFile::Save(*this, path.c_str())) return false;
    IMutexLock lock(Mutex());
    configuration.SetLastProgramFile(path);
    return true;
}

bool SkarnFx::LoadFxpFile(const std::string& path)
{
    if (GetFormat() != EPlugFormat::VST2 || path.empty()) return false;
    if (FxpProgramFile::Load(*this, path.c_str()) == FxpProgramFile::LoadResult::Failed) return false;
    IMutexLock lock(Mutex());
    configuration.SetLastProgramFile(path);
    return true;
}
