/*
 * Spawns an Xvfb child with stdin, stdout and stderr sent to /dev/null and descriptor 3 set to the
 * write end of a close-on-exec pipe, then reads the display number the server writes there and
 * points DISPLAY at it. The destructor sends SIGTERM, reaps the child and puts DISPLAY back as it
 * was. If the pipe, the spawn or the read fails, mDisplay stays empty and Running() reports false.
 */
#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace SkarnTest {

XvfbServer::XvfbServer(const char* screen, bool withShm)
{
    if (const char* d = std::getenv("DISPLAY")) {
        mHadDisplay = true;
        mOldDisplay = d;
    }
    int fds[2];
    // When the pipe cannot be made, nothing is spawned and mPid stays -1, so the destructor only
    // restores DISPLAY.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // The write end goes to the server as descriptor 3.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 gives the copy on descriptor 3 no close-on-exec flag, so it survives exec while both
    // ends opened by pipe2 close in the child.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    if (!withShm) {
        args.emplace_back("-extension");
        args.emplace_back("MIT-SHM");
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&mPid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed so that read returns 0 if the server exits without writing.
    close(fds[1]);
    if (spawned != 0) {
        mPid = -1;
        close(fds[0]);
        return;
    }
    // The server writes its display number and a newline once it listens.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Each poll waits up to 30000 ms for the next byte; a timeout ends the loop with the digits
    // read so far, none if the server never got ready.
    while (poll(&p, 1, 30000) > 0) {
        char c;
        const ssize_t n = read(fds[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) return;
    mDisplay = ":" + number;
    setenv("DISPLAY", mDisplay.c_str(), 1);
}

XvfbServer::~XvfbServer()
{
    if (mPid > 0) {
        kill(mPid, SIGTERM);
        int status = 0;
        while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (mHadDisplay)
        setenv("DISPLAY", mOldDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

} // namespace SkarnTest
