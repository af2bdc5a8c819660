#include "plugin/SkarnFx.h"

#include "dsp/CurveText.h"
#include "parameters/ParameterTable.h"
#include "plugin/program/ProgramFile.h"

#include <algorithm>
#include <string>
#include <vector>

// The values, the curve and the section are copied under the mutex; the text
// is made and written outside it. The section written with the program still
// names the program file used before this one; the saved path is remembered
// whatever the outcome.
bool SkarnFx::SaveProgramFile(const char* path)
{
    const std::string target = path ? path : "";
    Morvane::SkarnFxProgram program;
    Morvane::ConfigurationSection section;
    std::vector<double> curve(Morvane::DistortionCurve::kDefaultLength);
    int curveLength = 0;
    {
        IMutexLock lock(Mutex());
        program.name = GetPresetName(GetCurrentPresetIndex());
        for (int id = 0; id < Morvane::kProgramParameterCount; ++id) program.SetValue(id, programValues.Value(id));
        if (const Morvane::DistortionCurve* current = distortion.preview.distortion.currentCurve) {
            curveLength = std::min<int>(current->length, current->points.size);
            curve.resize(static_cast<std::size_t>(std::max(curveLength, 0)));
            std::copy_n(current->points.data, curveLength, curve.data());
        }
        section = configuration;
        configuration.SetLastProgramFile(target);
    }
    const std::string curveText = curveLength > 0 ? Morvane::FormatCurveText(curve.data(), curveLength) : std::string();
    return Morvane::WriteProgramFile(target, program, curveText, section);
}

// A file that opens is always applied, whatever lines it lacks; the path is
// remembered even when it cannot be opened, and the configuration section is
// read from the file only when it can. Reading, parsing and the section's
// checks of the paths it names happen outside the mutex; it is taken only to
// apply the result. The editor then shows the file's configuration and the
// host learns the new program, both after the mutex is released.
bool SkarnFx::LoadProgramFile(const char* path)
{
    const std::string source = path ? path : "";
    LoadedProgram loaded;
    std::string text;
    std::string curveText;
    const bool read = Morvane::ReadTextFile(source, text);
    if (read) loaded.program.ReadText(text, curveText);
    loaded.hasCurveText = !curveText.empty();
    loaded.curveValid =
        loaded.hasCurveText && Morvane::ParseCurveText(curveText.c_str(), curveText.size(), loaded.curve.data());

    Morvane::ConfigurationSection section;
    {
        IMutexLock lock(Mutex());
        section = configuration;
    }
    section.SetLastProgramFile(source);
    if (read) section.ReadText(text);
    {
        IMutexLock lock(Mutex());
        if (read) ApplyProgram(loaded);
        configuration = section;
    }
    if (read) RefreshEditorState();
    if (read) {
        NotifyHostProgramChanged();
        SendAllParametersToHost();
    }
    return read;
}

// Every id is set, the reserved ones to 0. A curve that is not accepted
// leaves both curves as they were; the values apply all the same.
void SkarnFx::ApplyProgram(const LoadedProgram& loaded)
{
    const Morvane::SkarnFxProgram& program = loaded.program;
    for (int id = 0; id < Morvane::kProgramParameterCount; ++id) programValues.SetValue(id, program.ValueOf(id));
    for (int id = 0; id < NParams(); ++id) {
        IParam* param = GetParam(id);
        param->Set(program.ValueOf(id));
        ApplyParameter(id);
    }
    RedrawParamControls();
    if (loaded.hasCurveText) {
        if (loaded.curveValid) {
            distortion.ForEachChain([&](Morvane::DistortionChain& chain) {
                Morvane::DistortionCurve* current = chain.distortion.currentCurve;
                if (current && current->length == Morvane::CurveTextParser::kMaxValues)
                    std::copy_n(loaded.curve.data(), Morvane::CurveTextParser::kMaxValues, current->points.data);
            });
        }
        RefreshCurveDisplay();
    }
    ModifyCurrentPreset(program.name.c_str());
    StateRestored();
}
