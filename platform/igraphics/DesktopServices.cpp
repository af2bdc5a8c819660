#include "platform/igraphics/DesktopServices.h"

#include "platform/base/FileIo.h"
#include "platform/igraphics/ChildProcess.h"
#include "platform/igraphics/IEventLoop.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Morvane {

namespace {

constexpr std::size_t kMaxAnswer = 64 * 1024;
constexpr std::size_t kMaxUserDirsFile = 64 * 1024;

// The services of every editor open (in any instance of the module).
std::mutex gServicesMutex;
int gServices = 0;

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

bool UnderKde()
{
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop && std::strstr(desktop, "KDE") != nullptr;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// XDG_DESKTOP_DIR from the user-dirs file: a quoted path that may start with $HOME.
std::string XdgDesktopFolder(const std::string& home)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file = (config && *config == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::string text;
    if (!ReadRegularFile(file.c_str(), kMaxUserDirsFile, text)) return std::string();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_DESKTOP_DIR=\"";
        if (line.compare(0, key.size(), key) != 0) continue;
        const auto end = line.find('"', key.size());
        if (end == std::string::npos) return std::string();
        std::string path = line.substr(key.size(), end - key.size());
        if (path.compare(0, 5, "$HOME") == 0) path = home + path.substr(5);
        return path.empty() || path.front() != '/' ? std::string() : path;
    }
    return std::string();
}

} // namespace

std::string DefaultDialogFolder()
{
    const std::string home = HomeFolder();
    const std::string desktop = XdgDesktopFolder(home);
    return IsFolder(desktop) ? desktop : home;
}

std::string DialogStartPath(const std::string& fileName, const std::string& folder)
{
    if (!fileName.empty() && fileName.front() == '/') return fileName;
    const std::string base = folder.empty() ? DefaultDialogFolder() : folder;
    return base + (base.back() == '/' ? "" : "/") + fileName;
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

DesktopServices::DesktopServices(IEventLoop& loop) : mLoop(loop)
{
    std::lock_guard<std::mutex> lock(gServicesMutex);
    ++gServices;
}

DesktopServices::~DesktopServices()
{
    CancelFileDialog();
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(gServicesMutex);
        last = --gServices == 0;
    }
    // Editors' ticks collect ended children; after the last editor none come.
    if (last)
        LetGoOfChildren();
    else
        CollectEndedChildren();
}

IPlatformServices::DialogStart DesktopServices::StartFileDialog(const FileDialogRequest& request, FileDialogDone done)
{
    if (FileDialogOpen()) return DialogStart::Failed;
    const std::string start = DialogStartPath(request.fileName, request.folder);
    const char* ext = request.extensions.c_str();
    std::vector<std::vector<std::string>> programs{ZenityFileArguments(request.action, start, ext),
                                                   KdialogFileArguments(request.action, start, ext)};
    if (UnderKde()) std::swap(programs[0], programs[1]);
    SpawnedChild child;
    bool anyProgram = false;
    for (const auto& args : programs) {
        child = SpawnChild(args, true);
        if (child.Started()) break;
        anyProgram = anyProgram || child.error != ENOENT;
    }
    if (!child.Started()) return anyProgram ? DialogStart::Failed : DialogStart::NoProgram;
    mPid = child.pid;
    mOutput = child.output;
    mAnswer.clear();
    mDone = std::move(done);
    if (!mLoop.WatchFd(mOutput, [this] { ReadAnswer(); })) {
        CancelFileDialog();
        return DialogStart::Failed;
    }
    return DialogStart::Started;
}

void DesktopServices::ReadAnswer()
{
    if (mOutput < 0) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(mOutput, buffer, sizeof buffer);
        if (n > 0) {
            if (mAnswer.size() < kMaxAnswer)
                mAnswer.append(buffer, std::min(static_cast<std::size_t>(n), kMaxAnswer - mAnswer.size()));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        break; // the end of the answer, or a broken pipe
    }
    FinishDialog();
}

void DesktopServices::FinishDialog()
{
    // Runs inside the loop's call of the answer's handler: the loop lets go
    // of the descriptor (and closes it) when it safely can.
    mLoop.UnwatchAndCloseFd(mOutput);
    mOutput = -1;
    // The dialog closed its output as it ended: give it a moment to exit, and
    // take its word only when it exited well.
    int exitCode = 0;
    bool collected = false;
    for (int i = 0; i < 20 && !(collected = TryCollectChild(mPid, &exitCode)); ++i) usleep(1000);
    if (!collected) CollectLater(mPid);
    mPid = -1;
    std::string path = collected && exitCode != 0 ? std::string() : mAnswer;
    mAnswer.clear();
    // The dialog ends its answer with one line break. Any other one is part of
    // the name, which no line of a program file or the configuration could
    // hold: such a name is refused rather than cut at the break, which would
    // name another file.
    if (!path.empty() && path.back() == '\n') path.pop_back();
    std::string problem;
    if (path.find_first_of("\n\r") != std::string::npos) {
        path.clear();
        problem = "A file name with a line break cannot be used.";
    }
    FileDialogDone done = std::move(mDone);
    mDone = nullptr;
    if (done) done(path, problem);
}

void DesktopServices::CancelFileDialog()
{
    if (mOutput >= 0) {
        mLoop.UnwatchAndCloseFd(mOutput);
        mOutput = -1;
    }
    if (mPid > 0) EndChild(mPid);
    mPid = -1;
    mAnswer.clear();
    mDone = nullptr;
}

bool DesktopServices::OpenWebAddress(const char* url)
{
    // An address that starts like an option would be read as one.
    if (!url || !*url || *url == '-') return false;
    // The browser it starts may run long after every editor has closed.
    return SpawnDetached({"xdg-open", url}).Started();
}

void DesktopServices::OnTick()
{
    CollectEndedChildren();
}

} // namespace Morvane
