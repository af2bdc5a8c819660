#pragma once

#include "platform/igraphics/IPlatformServices.h"

#include <string>
#include <vector>

namespace Morvane {

// The desktop's own tools: file dialogs from zenity (kdialog first under KDE, each
// the fall-back of the other) and web addresses through xdg-open. They run as
// child processes started without a shell, so no name or address is ever parsed
// by one; the dialog blocks the calling thread until the user answers.
class DesktopServices : public IPlatformServices {
public:
    bool PromptForFile(EFileAction action, std::string& fileName, std::string& folder,
                       const char* extensions) override;
    bool OpenWebAddress(const char* url) override;
};

struct ProgramRun {
    bool started = false;  // false when the program could not be started (not found, ...)
    int exitCode = -1;     // -1 when the status could not be collected
    std::string output;    // standard output, at most 64 KiB
};

// Runs argv[0], looked up on PATH, with the arguments as given, standard input
// from /dev/null, and waits for it.
ProgramRun RunProgram(const std::vector<std::string>& argv);

// The arguments of the two dialog programs, for an extension list such as
// "mv kvt fxp" and the suggested start path.
std::vector<std::string> ZenityFileArguments(EFileAction action, const std::string& start, const char* extensions);
std::vector<std::string> KdialogFileArguments(EFileAction action, const std::string& start, const char* extensions);

} // namespace Morvane
