#include "EditorViewFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>

using namespace SkarnTest;

namespace {

// What the fake browser starter does once it has written its process id.
struct BrowserSetup {
    const char* name;
    const char* then; // shell lines
    bool keepsRunning;
};

void PrintTo(const BrowserSetup& setup, std::ostream* out)
{
    *out << setup.name;
}

// An editor opens a web address through a fake xdg-open first on PATH and
// closes at once, before any of its ticks: it was the last editor, so no
// tick comes later to collect anything.
class BrowserChildTest : public EditorViewTest, public ::testing::WithParamInterface<BrowserSetup> {
protected:
    void SetUp() override
    {
        programs.emplace("skarn-browser", FakeProgramFolder::OnPath::First);
        dir = programs->Path();
        ASSERT_FALSE(dir.empty());
        EditorViewTest::SetUp();
    }
    void TearDown() override
    {
        EditorViewTest::TearDown();
        if (pid > 0) kill(-pid, SIGKILL); // the starter runs in a process group of its own
        programs.reset();
    }

    // True when pid is no child of this process: nothing of it is left to collect.
    static bool NoChildOfOurs(pid_t child)
    {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD;
    }

    std::optional<FakeProgramFolder> programs;
    std::string dir;
    pid_t pid = -1;
};

TEST_P(BrowserChildTest, TheBrowserIsNoChildOfTheHostOnceTheLastEditorHasClosed)
{
    programs->WriteProgram("xdg-open", "echo $$ > '" + dir + "/pid.tmp'\n/bin/mv '" + dir + "/pid.tmp' '" + dir +
                                           "/pid'\n" + GetParam().then);
    IPlugVST3View* view = Attach();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(plug->Graphics().OpenWebAddress("https://morvane.example/skarn-fx"));
    Release(view);

    std::string text;
    ASSERT_TRUE(WaitUntil([&] { return !(text = ReadFileText(dir + "/pid")).empty(); })) << "the starter never ran";
    pid = std::atoi(text.c_str());
    ASSERT_GT(pid, 0);
    // A starter that ended may stay a child of ours only until it is
    // collected, which cannot wait for an editor that never comes.
    EXPECT_TRUE(WaitUntil([&] { return NoChildOfOurs(pid); }))
        << "the browser's starter is left a child of the host: a zombie once it ends, with nobody to collect it";
    if (GetParam().keepsRunning) {
        EXPECT_EQ(kill(pid, 0), 0) << "the starter was ended";
    }
}

INSTANTIATE_TEST_SUITE_P(Starters, BrowserChildTest,
                         ::testing::Values(BrowserSetup{"ThatEndsAtOnce", "", false},
                                           BrowserSetup{"ThatKeepsRunning", "exec /bin/sleep 600", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
