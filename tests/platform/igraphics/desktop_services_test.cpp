#include "platform/igraphics/DesktopServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using Morvane::DesktopServices;

namespace {

// Fake dialog and browser programs in a folder of their own that becomes the
// whole PATH, so the real tools are never started.
class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/skarn-desktop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        if (const char* path = std::getenv("PATH")) oldPath = path;
        if (const char* desktop = std::getenv("XDG_CURRENT_DESKTOP")) oldDesktop = desktop;
        setenv("PATH", dir.c_str(), 1);
        unsetenv("XDG_CURRENT_DESKTOP");
    }
    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        if (!oldDesktop.empty()) setenv("XDG_CURRENT_DESKTOP", oldDesktop.c_str(), 1);
        for (const char* name : {"zenity", "kdialog", "xdg-open", "args"}) unlink((dir + "/" + name).c_str());
        rmdir(dir.c_str());
    }

    // A program that records its arguments one per line, prints output and exits with code.
    void Fake(const char* name, const std::string& output, int code)
    {
        const std::string path = dir + "/" + name;
        std::ofstream script(path);
        script << "#!/bin/sh\n: > '" << dir << "/args'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << dir
               << "/args'; done\nprintf '%s' '" << output << "'\nexit " << code << "\n";
        script.close();
        chmod(path.c_str(), 0755);
    }
    std::string Args()
    {
        std::ifstream in(dir + "/args");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir, oldPath, oldDesktop;
    DesktopServices services;
};

TEST_F(DesktopServicesTest, ZenityOpensTheDialogWithoutAShell)
{
    Fake("zenity", "/home/me/presets/a b;$(x).mv\n", 0);
    std::string name = "last.mv", folder = "/home/me/presets";
    ASSERT_TRUE(services.PromptForFile(EFileAction::Save, name, folder, "mv kvt"));
    EXPECT_EQ(name, "/home/me/presets/a b;$(x).mv");
    EXPECT_EQ(folder, "/home/me/presets");
    EXPECT_EQ(Args(), "--file-selection\n--save\n--confirm-overwrite\n--filename=/home/me/presets/last.mv\n"
                      "--file-filter=*.mv *.kvt | *.mv *.kvt\n--file-filter=* | *\n");
}

TEST_F(DesktopServicesTest, CancellingGivesNoName)
{
    Fake("zenity", "", 1);
    std::string name = "old.csv", folder;
    EXPECT_FALSE(services.PromptForFile(EFileAction::Open, name, folder, "csv"));
    EXPECT_EQ(name, "old.csv"); // the graphics context clears it
}

TEST_F(DesktopServicesTest, KdialogStandsInWhenZenityIsMissingAndComesFirstUnderKde)
{
    Fake("kdialog", "/tmp/curve.csv\n", 0);
    std::string name, folder = "/tmp";
    ASSERT_TRUE(services.PromptForFile(EFileAction::Open, name, folder, ".csv"));
    EXPECT_EQ(name, "/tmp/curve.csv");
    EXPECT_EQ(Args(), "--getopenfilename\n/tmp/\n*.csv|*.csv\n");

    Fake("zenity", "/tmp/from-zenity.csv\n", 0);
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    ASSERT_TRUE(services.PromptForFile(EFileAction::Open, name, folder, "csv"));
    EXPECT_EQ(name, "/tmp/curve.csv");
}

TEST_F(DesktopServicesTest, NoDialogProgramMeansCancelled)
{
    std::string name = "x.mv", folder;
    EXPECT_FALSE(services.PromptForFile(EFileAction::Open, name, folder, "mv"));
}

TEST_F(DesktopServicesTest, WebAddressesGoToXdgOpen)
{
    EXPECT_FALSE(services.OpenWebAddress("https://morvane.example/skarn-fx")); // not installed
    Fake("xdg-open", "", 0);
    EXPECT_TRUE(services.OpenWebAddress("https://morvane.example/skarn-fx"));
    EXPECT_EQ(Args(), "https://morvane.example/skarn-fx\n");
    EXPECT_FALSE(services.OpenWebAddress("--help"));
    EXPECT_FALSE(services.OpenWebAddress(""));
    Fake("xdg-open", "", 4);
    EXPECT_FALSE(services.OpenWebAddress("morvane.example/skarn-fx"));
}

} // namespace
