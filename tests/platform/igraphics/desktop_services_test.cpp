#include "platform/igraphics/ChildProcess.h"
#include "platform/igraphics/DesktopServices.h"
#include "platform/igraphics/PolledEventLoop.h"

#include "ChildOutcome.h"
#include "TestFiles.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Morvane::DesktopServices;
using SkarnTest::ReadFileText;

namespace {

// Fake dialog and browser programs in a folder of their own that becomes the
// whole PATH, so the real tools are never started.
class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.empty());
        unsetenv("XDG_CURRENT_DESKTOP");
        unsetenv("XDG_CONFIG_HOME");
    }

    // A program that records its arguments one per line (and its environment
    // and open descriptors), prints output after an optional pause and exits
    // with code.
    void Fake(const char* name, const std::string& output, int code, const char* pause = "")
    {
        programs.WriteProgram(name, "echo $$ > '" + dir + "/pid'\n" + ": > '" + dir +
                                        "/args'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + dir +
                                        "/args'; done\n" + "/usr/bin/env > '" + dir + "/env'\n" +
                                        "for f in /proc/$$/fd/*; do echo \"${f##*/}\"; done > '" + dir + "/fds'\n" +
                                        pause + "\nprintf '%s' '" + output + "'\nexit " + std::to_string(code));
    }
    std::string Args() { return ReadFileText(dir + "/args"); }

    // Runs the loop until the dialog answered; the answer, or nothing when it
    // did not come within a generous while.
    void DispatchAndRest()
    {
        loop.Dispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::optional<std::string> Await()
    {
        SkarnTest::WaitUntil([&] { return answer.has_value(); }, [&] { DispatchAndRest(); });
        return answer;
    }
    IPlatformServices::FileDialogDone Done()
    {
        answer.reset();
        return [this](const std::string& path, const std::string& why) {
            answer = path;
            problem = why;
        };
    }
    static FileDialogRequest Request(EFileAction action, const char* name, const char* folder, const char* ext)
    {
        FileDialogRequest r;
        r.action = action;
        r.fileName = name;
        r.folder = folder;
        r.extensions = ext;
        return r;
    }

    SkarnTest::FakeProgramFolder programs{"skarn-desktop", SkarnTest::FakeProgramFolder::OnPath::Only};
    std::string dir = programs.Path();
    PolledEventLoop loop;
    DesktopServices services{loop};
    std::optional<std::string> answer;
    std::string problem;
};

TEST_F(DesktopServicesTest, ZenityAnswersThroughAWatchedPipeWithoutAShell)
{
    Fake("zenity", "/home/me/presets/a b;$(x).mv\n", 0);
    ASSERT_EQ(services.StartFileDialog(Request(EFileAction::Save, "last.mv", "/home/me/presets", "mv kvt"), Done()),
              IPlatformServices::DialogStart::Started);
    EXPECT_TRUE(services.FileDialogOpen());
    EXPECT_EQ(loop.WatchedCount(), 1);
    EXPECT_FALSE(answer); // nothing arrives during the call
    EXPECT_EQ(Await(), std::optional<std::string>("/home/me/presets/a b;$(x).mv"));
    EXPECT_FALSE(services.FileDialogOpen());
    EXPECT_EQ(loop.WatchedCount(), 0);
    EXPECT_EQ(Args(), "--file-selection\n--save\n--confirm-overwrite\n--filename=/home/me/presets/last.mv\n"
                      "--file-filter=*.mv *.kvt | *.mv *.kvt\n--file-filter=* | *\n");
}

TEST_F(DesktopServicesTest, TheDialogInheritsNoDescriptorAndNoPreloadedLibraries)
{
    setenv("LD_PRELOAD", "/nonexistent/libhook.so", 1);
    setenv("LD_LIBRARY_PATH", "/nonexistent", 1);
    setenv("SKARN_KEPT", "yes", 1);
    // Descriptors without close-on-exec, as a careless host might leave them.
    const int leaked = open("/dev/null", O_RDONLY);
    ASSERT_EQ(dup2(leaked, 57), 57);
    ASSERT_EQ(dup2(leaked, 58), 58);
    close(leaked);
    Fake("zenity", "/tmp/x.mv\n", 0);
    services.StartFileDialog(Request(EFileAction::Open, "", "/tmp", "mv"), Done());
    ASSERT_TRUE(Await());
    unsetenv("SKARN_KEPT");
    close(57);
    close(58);
    const std::string env = ReadFileText(dir + "/env");
    EXPECT_EQ(env.find("LD_PRELOAD"), std::string::npos);
    EXPECT_EQ(env.find("LD_LIBRARY_PATH"), std::string::npos);
    EXPECT_NE(env.find("SKARN_KEPT=yes"), std::string::npos);
    std::istringstream fds(ReadFileText(dir + "/fds"));
    std::string fd;
    while (std::getline(fds, fd)) {
        if (fd == "0" || fd == "1" || fd == "2") continue;
        // The shell holds its own script and directories open; nothing of ours may be there.
        EXPECT_NE(fd, "57");
        EXPECT_NE(fd, "58");
    }
}

TEST_F(DesktopServicesTest, CancellingGivesAnEmptyPath)
{
    for (const char* output : {"", "/tmp/ignored.csv\n"}) {
        Fake("zenity", output, 1);
        services.StartFileDialog(Request(EFileAction::Open, "old.csv", "", "csv"), Done());
        EXPECT_EQ(Await(), std::optional<std::string>("")) << output;
    }
}

// A name may hold a line break, but no line of a file can: cutting it at the
// break would name another file, so such an answer is refused with a word
// for the window. The one break that ends the answer is no part of the name.
TEST_F(DesktopServicesTest, AnAnswerWithALineBreakInItsNameIsRefused)
{
    struct Case {
        const char* output;
        const char* path;
        bool refused;
    } cases[] = {
        {"/dir/evil\nname.txt\n", "", true},
        {"/dir/evil\nname.txt", "", true},
        {"/dir/evil\rname.txt\n", "", true},
        {"/dir/name.txt\n\n", "", true},
        {"/dir/plain name.txt\n", "/dir/plain name.txt", false},
        {"/dir/no break.txt", "/dir/no break.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        Fake("zenity", c.output, 0);
        ASSERT_EQ(services.StartFileDialog(Request(EFileAction::Save, "x.txt", "/dir", "txt"), Done()),
                  IPlatformServices::DialogStart::Started);
        EXPECT_EQ(Await(), std::optional<std::string>(c.path));
        EXPECT_EQ(problem.empty(), !c.refused) << problem;
    }
}

TEST_F(DesktopServicesTest, KdialogStandsInWhenZenityIsMissingAndComesFirstUnderKde)
{
    Fake("kdialog", "/tmp/curve.csv\n", 0);
    services.StartFileDialog(Request(EFileAction::Open, "", "/tmp", ".csv"), Done());
    EXPECT_EQ(Await(), std::optional<std::string>("/tmp/curve.csv"));
    EXPECT_EQ(Args(), "--getopenfilename\n/tmp/\n*.csv|*.csv\n");

    Fake("zenity", "/tmp/from-zenity.csv\n", 0);
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:KDE", 1);
    services.StartFileDialog(Request(EFileAction::Open, "", "/tmp", "csv"), Done());
    EXPECT_EQ(Await(), std::optional<std::string>("/tmp/curve.csv"));
    unsetenv("XDG_CURRENT_DESKTOP");
    services.StartFileDialog(Request(EFileAction::Open, "", "/tmp", "csv"), Done());
    EXPECT_EQ(Await(), std::optional<std::string>("/tmp/from-zenity.csv"));
}

TEST_F(DesktopServicesTest, WithoutADialogProgramNothingStarts)
{
    EXPECT_EQ(services.StartFileDialog(Request(EFileAction::Open, "x.mv", "", "mv"), Done()),
              IPlatformServices::DialogStart::NoProgram);
    EXPECT_FALSE(services.FileDialogOpen());
    EXPECT_EQ(loop.WatchedCount(), 0);
}

TEST_F(DesktopServicesTest, OneDialogAtATimeAndCancellingEndsTheProcessWithoutAnAnswer)
{
    Fake("zenity", "/tmp/never.mv\n", 0, "/bin/sleep 600");
    ASSERT_EQ(services.StartFileDialog(Request(EFileAction::Save, "a.mv", "/tmp", "mv"), Done()),
              IPlatformServices::DialogStart::Started);
    EXPECT_EQ(services.StartFileDialog(Request(EFileAction::Save, "b.mv", "/tmp", "mv"), Done()),
              IPlatformServices::DialogStart::Failed);
    // Wait until the dialog runs, then close the editor's side of it.
    ASSERT_TRUE(SkarnTest::WaitUntil([&] { return !ReadFileText(dir + "/fds").empty(); }, [&] { DispatchAndRest(); }));
    const pid_t pid = std::atoi(ReadFileText(dir + "/pid").c_str());
    ASSERT_GT(pid, 0);
    services.CancelFileDialog();
    EXPECT_FALSE(services.FileDialogOpen());
    EXPECT_EQ(loop.WatchedCount(), 0);
    EXPECT_EQ(kill(pid, 0), -1); // ended and collected
    EXPECT_EQ(errno, ESRCH);
    for (int i = 0; i < 5; ++i) loop.Dispatch();
    EXPECT_FALSE(answer);
}

TEST_F(DesktopServicesTest, WebAddressesGoToXdgOpenWhichIsNeverWaitedFor)
{
    EXPECT_FALSE(services.OpenWebAddress("https://morvane.example/skarn-fx")); // not installed
    Fake("xdg-open", "", 0, "/bin/sleep 1");
    EXPECT_TRUE(services.OpenWebAddress("https://morvane.example/skarn-fx"));
    EXPECT_GE(Morvane::ChildrenToCollect(), 1);
    EXPECT_FALSE(services.OpenWebAddress("--help"));
    EXPECT_FALSE(services.OpenWebAddress(""));
    SkarnTest::WaitUntil([] { return Morvane::ChildrenToCollect() == 0; },
                         [&] {
                             services.OnTick();
                             std::this_thread::sleep_for(std::chrono::milliseconds(5));
                         });
    EXPECT_EQ(Morvane::ChildrenToCollect(), 0);
    EXPECT_EQ(Args(), "https://morvane.example/skarn-fx\n");
}

TEST_F(DesktopServicesTest, DialogsStartInTheirFolderElseTheDesktopFolderElseHome)
{
    EXPECT_EQ(Morvane::DialogStartPath("a.mv", "/data/presets/"), "/data/presets/a.mv");
    EXPECT_EQ(Morvane::DialogStartPath("/abs/b.mv", "/data"), "/abs/b.mv");
    EXPECT_EQ(Morvane::DialogStartPath("c.mv", ""), dir + "/c.mv");
    mkdir((dir + "/.config").c_str(), 0700);
    std::ofstream(dir + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                   << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
                                                   << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    EXPECT_EQ(Morvane::DialogStartPath("c.mv", ""), dir + "/c.mv"); // named, but not there
    mkdir((dir + "/Schreibtisch").c_str(), 0700);
    EXPECT_EQ(Morvane::DialogStartPath("c.mv", ""), dir + "/Schreibtisch/c.mv");
    EXPECT_EQ(Morvane::DialogStartPath("", ""), dir + "/Schreibtisch/");
}

// A host that dies while a dialog is open takes the dialog with it. The test
// plays the host in a forked process and, as the reaper of orphans, sees the
// dialog end once that host is killed.
TEST(ChildProcess, TheDialogEndsWhenItsHostDies)
{
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t host = fork();
    ASSERT_GE(host, 0);
    if (host == 0) {
        close(report[0]);
        const Morvane::SpawnedChild dialog = Morvane::SpawnChild({"/bin/sleep", "600"}, true);
        const pid_t pid = dialog.pid;
        // Its own code, so that it cannot be taken for a sanitizer's error.
        if (write(report[1], &pid, sizeof pid) != static_cast<ssize_t>(sizeof pid)) _exit(SkarnTest::kFirstOutcomeCode);
        for (;;) pause();
    }
    close(report[1]);
    pid_t dialog = -1;
    ASSERT_EQ(read(report[0], &dialog, sizeof dialog), static_cast<ssize_t>(sizeof dialog));
    close(report[0]);
    ASSERT_GT(dialog, 0);
    kill(host, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(host, &status, 0), host);
    // A host that had already ended (an error of its own) would orphan the
    // dialog as well, and prove nothing about a host that dies.
    const SkarnTest::ChildEnd hostEnd = SkarnTest::EndFromWaitStatus(status);
    EXPECT_TRUE(!hostEnd.exited && hostEnd.signal == SIGKILL) << "the host " << hostEnd.Describe();

    // Orphaned, the dialog is this process's to collect.
    const bool ended = SkarnTest::WaitUntil([&] { return waitpid(dialog, &status, WNOHANG) == dialog; });
    if (!ended) {
        kill(dialog, SIGKILL);
        waitpid(dialog, &status, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(ended) << "the dialog outlived its host";
}

} // namespace
