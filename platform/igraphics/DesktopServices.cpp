#include "platform/igraphics/DesktopServices.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Morvane {

namespace {

constexpr std::size_t kMaxOutput = 64 * 1024;

std::vector<std::string> Patterns(const char* extensions)
{
    std::vector<std::string> patterns;
    std::istringstream in(extensions ? extensions : "");
    std::string ext;
    while (in >> ext) {
        if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
        if (!ext.empty()) patterns.push_back("*." + ext);
    }
    return patterns;
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

std::string StartPath(const std::string& fileName, const std::string& folder)
{
    if (!fileName.empty() && (fileName.front() == '/' || folder.empty())) return fileName;
    if (folder.empty()) return std::string();
    return folder + (folder.back() == '/' ? "" : "/") + fileName;
}

bool UnderKde()
{
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop && std::strstr(desktop, "KDE") != nullptr;
}

// The chosen path from a dialog run; empty when it was cancelled or failed.
std::string Answer(const ProgramRun& run)
{
    if (!run.started || run.exitCode != 0) return std::string();
    std::string path = run.output;
    const auto newline = path.find('\n');
    if (newline != std::string::npos) path.resize(newline);
    return path;
}

} // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv)
{
    ProgramRun run;
    if (argv.empty() || argv[0].empty()) return run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return run;
    }
    run.started = true;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (run.output.size() < kMaxOutput)
            run.output.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), kMaxOutput - run.output.size()));
    }
    close(fds[0]);
    int status = 0;
    pid_t waited;
    do waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

std::vector<std::string> ZenityFileArguments(EFileAction action, const std::string& start, const char* extensions)
{
    std::vector<std::string> args{"zenity", "--file-selection"};
    if (action == EFileAction::Save) {
        args.emplace_back("--save");
        args.emplace_back("--confirm-overwrite");
    }
    if (!start.empty()) args.push_back("--filename=" + start);
    const auto patterns = Patterns(extensions);
    if (!patterns.empty()) {
        const std::string list = Joined(patterns);
        args.push_back("--file-filter=" + list + " | " + list);
        args.emplace_back("--file-filter=* | *");
    }
    return args;
}

std::vector<std::string> KdialogFileArguments(EFileAction action, const std::string& start, const char* extensions)
{
    std::vector<std::string> args{"kdialog", action == EFileAction::Save ? "--getsavefilename" : "--getopenfilename",
                                  start.empty() ? std::string(".") : start};
    const auto patterns = Patterns(extensions);
    if (!patterns.empty()) args.push_back(Joined(patterns) + "|" + Joined(patterns));
    return args;
}

bool DesktopServices::PromptForFile(EFileAction action, std::string& fileName, std::string& folder,
                                    const char* extensions)
{
    const std::string start = StartPath(fileName, folder);
    const auto zenity = ZenityFileArguments(action, start, extensions);
    const auto kdialog = KdialogFileArguments(action, start, extensions);
    const std::vector<std::string>* order[2] = {&zenity, &kdialog};
    if (UnderKde()) std::swap(order[0], order[1]);
    for (const auto* args : order) {
        const ProgramRun run = RunProgram(*args);
        if (!run.started || run.exitCode == 127) continue; // not there: try the other
        const std::string path = Answer(run);
        if (path.empty()) return false;
        fileName = path;
        const auto slash = path.rfind('/');
        if (slash != std::string::npos) folder = path.substr(0, slash);
        return true;
    }
    return false;
}

bool DesktopServices::OpenWebAddress(const char* url)
{
    // An address that starts like an option would be read as one.
    if (!url || !*url || *url == '-') return false;
    const ProgramRun run = RunProgram({"xdg-open", url});
    return run.started && run.exitCode == 0;
}

} // namespace Morvane
