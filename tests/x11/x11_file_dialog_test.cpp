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
        programs.emplace("skarn-x11-dialog", FakeProgramFolder::OnPath::First);
        dir = programs->Path();
        ASSERT_FALSE(dir.empty());
        EditorViewTest::SetUp();
        if (HasFatalFailure()) return;
        view = Attach();
        ASSERT_NE(view, nullptr);
        RunUntilUp(view, plug->Graphics());
    }
    void TearDown() override
    {
        EditorViewTest::TearDown();
        programs.reset();
    }
    // body runs after the arguments were recorded.
    void FakeZenity(const std::string& body)
    {
        programs->WriteProgram("zenity", "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + dir + "/args'; done\n" +
                                             "echo $$ > '" + dir + "/pid'\n" + body);
    }
    void ClickFileButton()
    {
        const IRect& r = TestEditorPlug::kFileRect;
        host->Click((r.L + r.R) / 2, (r.T + r.B) / 2);
    }

    std::optional<FakeProgramFolder> programs;
    std::string dir;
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
