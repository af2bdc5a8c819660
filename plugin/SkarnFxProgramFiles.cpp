#include "plugin/SkarnFx.h"

#include "plugin/ParameterTable.h"
#include "plugin/program/ProgramFile.h"

#include <string>

// The section written with the program still names the program file used
// before this one; the saved path is remembered whatever the outcome.
bool SkarnFx::SaveProgramFile(const char* path)
{
    IMutexLock lock(Mutex());
    const std::string target = path ? path : "";
    Morvane::SkarnFxProgram program;
    program.name = GetPresetName(GetCurrentPresetIndex());
    for (int id = 0; id < Morvane::kProgramParameterCount; ++id) program.SetValue(id, programValues.Value(id));
    const bool saved =
        Morvane::WriteProgramFile(target, program, distortion.preview.distortion.CurveToText(), configuration);
    configuration.SetLastProgramFile(target);
    return saved;
}

// A file that opens is always applied, whatever lines it lacks; the path is
// remembered even when it cannot be opened, and the configuration section is
// read from the file only when it can. The editor then shows the file's
// configuration and the host learns the new program, both after the mutex
// is released.
bool SkarnFx::LoadProgramFile(const char* path)
{
    bool loaded = false;
    bool configurationRead = false;
    {
        IMutexLock lock(Mutex());
        const std::string source = path ? path : "";
        Morvane::SkarnFxProgram program;
        std::string curveText;
        loaded = Morvane::ReadProgramFile(source, program, curveText);
        if (loaded) ApplyProgram(program, curveText);
        configuration.SetLastProgramFile(source);
        configurationRead = configuration.Read(source);
    }
    if (configurationRead) RefreshEditorState();
    if (loaded) {
        NotifyHostProgramChanged();
        SendAllParametersToHost();
    }
    return loaded;
}

// Every id is set, the reserved ones to 0. A curve text that is not accepted
// leaves both curves as they were; the values apply all the same.
void SkarnFx::ApplyProgram(const Morvane::SkarnFxProgram& program, const std::string& curveText)
{
    for (int id = 0; id < Morvane::kProgramParameterCount; ++id) programValues.SetValue(id, program.ValueOf(id));
    for (int id = 0; id < NParams(); ++id) {
        IParam* param = GetParam(id);
        param->Set(program.ValueOf(id));
        ApplyParameter(id);
    }
    RedrawParamControls();
    if (!curveText.empty()) {
        distortion.ForEachChain(
            [&](Morvane::DistortionChain& chain) { chain.distortion.CurveFromText(curveText.c_str()); });
        RefreshCurveDisplay();
    }
    ModifyCurrentPreset(program.name.c_str());
    StateRestored();
}
