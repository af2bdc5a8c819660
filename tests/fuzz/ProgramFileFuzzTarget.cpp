// Program text files with their configuration section, loaded as the
// editor's program load does. Properties:
//  - any file that opens loads, sets every parameter to the value the
//    program reader takes from it (finite, within 0 ... 1), and leaves a
//    finite curve and finite output;
//  - the configuration read from it stays within what the editor can show;
//  - saving what was loaded, loading that and saving again writes the same
//    program: whatever a file says survives a save.
#include "FuzzCheck.h"
#include "FuzzPlugin.h"
#include "FuzzTargets.h"

#include "parameters/ParameterTable.h"
#include "platform/base/Clamp.h"
#include "plugin/SkarnFx.h"
#include "plugin/program/ConfigurationSection.h"
#include "plugin/program/SkarnFxProgram.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A private folder for the files of one run, removed at exit.
class FuzzFolder {
public:
    FuzzFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/skarn-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string PathOf(const char* name) const { return path + "/" + name; }

private:
    std::string path;
};

const FuzzFolder& Folder()
{
    static const FuzzFolder folder;
    return folder;
}

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file);
    FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size);
    FUZZ_CHECK(std::fclose(file) == 0);
}

std::string ReadText(const std::string& path)
{
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    FUZZ_CHECK(file);
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// A saved file's program part: everything before its configuration section.
std::string ProgramPart(const std::string& fileText)
{
    const std::string header = std::string("\n") + Morvane::ConfigText::kHeader + "\n";
    const std::size_t at = fileText.find(header);
    FUZZ_CHECK(at != std::string::npos);
    return fileText.substr(0, at + 1);
}

void CheckConfiguration(const Morvane::ConfigurationSection& config)
{
    using Morvane::ConfigurationSection;
    const int tab = config.VisibleTabIndex();
    FUZZ_CHECK(tab == ConfigurationSection::kNoTab || (tab >= 0 && tab <= 2));
    FUZZ_CHECK(config.ScopeDrawMode() >= 0 && config.ScopeDrawMode() < ConfigurationSection::kScopeDrawModeCount);
    const double zoom = config.ScopeZoomInRange();
    FUZZ_CHECK(zoom >= ConfigurationSection::kMinScopeZoom && zoom <= ConfigurationSection::kMaxScopeZoom);
    for (double rate : {8000.0, 44100.0, 384000.0}) FUZZ_CHECK(config.ScopeDecimation(rate) >= 1);
    FUZZ_CHECK(std::strlen(config.LastProgramFile()) < ConfigurationSection::kPathFieldSize);
    FUZZ_CHECK(std::strlen(config.LastCurveFile()) < ConfigurationSection::kPathFieldSize);
}

} // namespace

int FuzzProgramFile(const std::uint8_t* data, std::size_t size)
{
    const std::string input = Folder().PathOf("input.txt");
    const std::string saved = Folder().PathOf("saved.txt");
    const std::string again = Folder().PathOf("again.txt");
    WriteBytes(input, data, size);

    // One instance for the run, brought back to its first state before each input.
    static SkarnFuzz::FuzzPlugin plugin;
    static const std::vector<std::uint8_t> initial = plugin.GetState();
    FUZZ_CHECK(plugin.SetState(initial.data(), initial.size()) == Steinberg::kResultOk);
    SkarnFx& fx = plugin.Instance();
    fx.Configuration() = Morvane::ConfigurationSection();

    FUZZ_CHECK(fx.LoadProgramFile(input.c_str()));
    CheckConfiguration(fx.Configuration());
    const std::vector<std::uint8_t> state = plugin.GetState();
    FUZZ_CHECK(SkarnFuzz::FuzzPlugin::StateIsSound(state));
    Morvane::SkarnFxProgram program;
    std::string curveText;
    FUZZ_CHECK(program.ReadFile(input, curveText));
    // While tempo sync is on, the host tempo sets the phaser rate.
    const bool rateFromTempo = Morvane::SteppedValue(program.ValueOf(Morvane::Param::kPhaserTempoSync), 9) != 0;
    for (int id = 0; id < SkarnFuzz::FuzzPlugin::kParameterCount; ++id) {
        if (id == Morvane::Param::kPhaserRate && rateFromTempo) continue;
        FUZZ_CHECK(SkarnFuzz::FuzzPlugin::StateParameter(state, id) == program.ValueOf(id));
    }
    FUZZ_CHECK(plugin.ParametersInRange());
    FUZZ_CHECK(plugin.ProcessIsFinite());

    // What was loaded survives a save.
    FUZZ_CHECK(fx.SaveProgramFile(saved.c_str()));
    FUZZ_CHECK(fx.LoadProgramFile(saved.c_str()));
    FUZZ_CHECK(fx.SaveProgramFile(again.c_str()));
    FUZZ_CHECK(ProgramPart(ReadText(saved)) == ProgramPart(ReadText(again)));
    return 0;
}
