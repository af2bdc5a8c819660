#include "platform/igraphics/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Morvane {

namespace {

// The host's environment without the variables that would load the host's
// libraries into the helper.
std::vector<std::string> ChildEnvironment()
{
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        if (std::strncmp(*e, "LD_LIBRARY_PATH=", 16) == 0 || std::strncmp(*e, "LD_PRELOAD=", 11) == 0) continue;
        env.emplace_back(*e);
    }
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool Prepare(int outputFd)
    {
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        return posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0
               && (outputFd >= 0 ? posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO)
                                 : posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0))
                      == 0
               && posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) == 0
               && posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0
               && posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK
                                                      | POSIX_SPAWN_SETSIGDEF) == 0
               && posix_spawnattr_setpgroup(&attr, 0) == 0 && posix_spawnattr_setsigmask(&attr, &none) == 0
               && posix_spawnattr_setsigdefault(&attr, &all) == 0;
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
};

std::mutex gCollectMutex;
std::vector<pid_t> gToCollect;

} // namespace

SpawnedChild SpawnChild(const std::vector<std::string>& argv, bool captureOutput)
{
    SpawnedChild child;
    if (argv.empty() || argv[0].empty()) {
        child.error = ENOENT;
        return child;
    }
    int fds[2] = {-1, -1};
    if (captureOutput && pipe2(fds, O_CLOEXEC) != 0) {
        child.error = errno;
        return child;
    }
    SpawnSetup setup;
    std::vector<std::string> args = argv;
    std::vector<std::string> env = ChildEnvironment();
    const auto argp = Pointers(args);
    const auto envp = Pointers(env);
    pid_t pid = -1;
    int result = setup.Prepare(fds[1]) ? 0 : EINVAL;
    if (result == 0) result = posix_spawnp(&pid, argp[0], &setup.actions, &setup.attr, argp.data(), envp.data());
    if (fds[1] >= 0) close(fds[1]);
    if (result != 0) {
        if (fds[0] >= 0) close(fds[0]);
        child.error = result;
        return child;
    }
    child.pid = pid;
    if (fds[0] >= 0) {
        fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        child.output = fds[0];
    }
    return child;
}

bool TryCollectChild(pid_t pid, int* exitCode)
{
    if (pid <= 0) return true;
    int status = 0;
    pid_t done;
    do done = waitpid(pid, &status, WNOHANG);
    while (done < 0 && errno == EINTR);
    if (done == 0) return false;
    if (exitCode) *exitCode = done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true; // collected, or not ours to wait for any more
}

void EndChild(pid_t pid)
{
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (TryCollectChild(pid)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

void CollectLater(pid_t pid)
{
    if (pid <= 0) return;
    std::lock_guard<std::mutex> lock(gCollectMutex);
    gToCollect.push_back(pid);
}

void CollectEndedChildren()
{
    std::lock_guard<std::mutex> lock(gCollectMutex);
    std::erase_if(gToCollect, [](pid_t pid) { return TryCollectChild(pid); });
}

int ChildrenToCollect()
{
    std::lock_guard<std::mutex> lock(gCollectMutex);
    return static_cast<int>(gToCollect.size());
}

} // namespace Morvane
