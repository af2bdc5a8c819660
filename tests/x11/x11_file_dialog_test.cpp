#include "EditorViewFixture.h"
#include "TestFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace SkarnTest;

namespace {

// The editor's file button against a fake zenity that comes first on PATH,
// records its arguments and its process id, and answers as the test says.
class FileDialogTest : public EditorViewTest {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/skarn-x11-dialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
        setenv("HOME", dir.c_str(), 1);
        EditorViewTest::SetUp();
        if (HasFatalFailure()) return;
        view = Attach();
        ASSERT_NE(view, nullptr);
        Settle(view);
    }
    void TearDown() override
    {
        EditorViewTest::TearDown();
        setenv("PATH", oldPath.c_str(), 1);
        setenv("HOME", oldHome.c_str(), 1);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    // body runs after the arguments were recorded.
    void FakeZenity(const std::string& body)
    {
        const std::string path = dir + "/zenity";
        std::ofstream script(path);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << dir << "/args'; done\n"
               << "echo $$ > '" << dir << "/pid'\n"
               << body << "\n";
        script.close();
        chmod(path.c_str(), 0755);
    }
    void ClickFileButton()
    {
        const IRect& r = TestEditorPlug::kFileRect;
        host->Click((r.L + r.R) / 2, (r.T + r.B) / 2);
    }

    std::string dir, oldPath, oldHome;
    IPlugVST3View* view = nullptr;
};

TEST_F(FileDialogTest, TheDialogsAnswerArrivesThroughTheRunLoop)
{
    FakeZenity("printf '%s\\n' '/home/user/presets/my set.mv'");
    ClickFileButton();
    ASSERT_TRUE(loop.RunUntil([&] { return !plug->files.empty(); }));
    EXPECT_EQ(plug->files, (std::vector<std::string>{"/home/user/presets/my set.mv"}));
    EXPECT_EQ(ReadFileText(dir + "/args"), "--file-selection\n--save\n--confirm-overwrite\n--filename=" + dir +
                                               "/\n--file-filter=*.mv *.kvt | *.mv *.kvt\n--file-filter=* | *\n");

    // The next one starts in the folder of that choice, from the kept name.
    unlink((dir + "/args").c_str());
    ClickFileButton();
    ASSERT_TRUE(loop.RunUntil([&] { return plug->files.size() == 2; }));
    EXPECT_NE(ReadFileText(dir + "/args").find("--filename=/home/user/presets/my set.mv\n"), std::string::npos);
}

TEST_F(FileDialogTest, ACancelledDialogAnswersWithNothing)
{
    FakeZenity("exit 1");
    ClickFileButton();
    ASSERT_TRUE(loop.RunUntil([&] { return !plug->files.empty(); }));
    EXPECT_EQ(plug->files, (std::vector<std::string>{""}));
}

TEST_F(FileDialogTest, ClosingTheEditorEndsADialogThatNeverAnswers)
{
    FakeZenity("exec /bin/sleep 600");
    ClickFileButton();
    ASSERT_TRUE(loop.RunUntil([&] { return !ReadFileText(dir + "/pid").empty(); }));
    for (int turn = 0; turn < 10; ++turn) TurnOnce(loop); // the loop goes on while the dialog waits
    EXPECT_TRUE(plug->Graphics().FileDialogOpen());
    EXPECT_EQ(loop.EventHandlerCount(), 2); // the X connection and the dialog's answer
    const pid_t pid = std::atoi(ReadFileText(dir + "/pid").c_str());
    ASSERT_GT(pid, 0);

    Release(view);
    EXPECT_EQ(kill(pid, 0), -1); // ended and collected
    EXPECT_EQ(errno, ESRCH);
    EXPECT_EQ(plug->files, (std::vector<std::string>{""}));
    EXPECT_EQ(loop.EventHandlerCount(), 0);
    loop.CallEveryHandlerLate();
    EXPECT_EQ(plug->files.size(), 1u);
}

TEST_F(FileDialogTest, WithoutADialogProgramTheWindowSaysSoAndNothingElseChanges)
{
    setenv("PATH", dir.c_str(), 1); // neither zenity nor kdialog
    ClickFileButton();
    ASSERT_TRUE(loop.RunUntil([&] { return !plug->files.empty(); }));
    EXPECT_EQ(plug->files, (std::vector<std::string>{""}));
    EXPECT_FALSE(plug->Graphics().MessageText().empty());
    EXPECT_TRUE(RunUntilShowsRender(WindowOf(view)->WindowId(), plug->Graphics()));
}

} // namespace
