#include "platform/igraphics/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// argv[0] as execvp would find it, looked up before the fork: the child may
// do nothing but what is safe between fork and exec. PATH unset means the
// system's default folders.
bool FindProgram(const std::string& name, std::string& path, int& error)
{
    if (name.find('/') != std::string::npos) {
        path = name;
        return true;
    }
    const char* list = std::getenv("PATH");
    const std::string_view folders = list ? list : "/bin:/usr/bin";
    error = ENOENT;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = folders.find(':', begin);
        std::string_view folder = folders.substr(begin, end == std::string_view::npos ? end : end - begin);
        if (folder.empty()) folder = ".";
        std::string candidate(folder);
        candidate += '/';
        candidate += name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (::access(candidate.c_str(), X_OK) == 0) {
                path = candidate;
                return true;
            }
            error = EACCES;
        }
        if (end == std::string_view::npos) return false;
        begin = end + 1;
    }
}

// A descriptor moved above the standard three, so that setting those up in
// the child never overwrites it (a host may run with one of them closed).
int AboveStandard(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

// What the report pipe carries: the errno of a step that failed, or the
// process id of a detached program that was started.
struct Report {
    enum Kind : int { kFailed = 1, kStarted = 2 };
    int kind;
    int value;
};

void WriteReport(int fd, Report::Kind kind, int value)
{
    const Report report{kind, value};
    while (::write(fd, &report, sizeof report) < 0 && errno == EINTR) {
    }
}

void WriteError(int fd, int error)
{
    WriteReport(fd, Report::kFailed, error);
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void RunChild(pid_t parent, const char* path, char* const* argv, char* const* envp, int input, int output,
                           int errors, int report, bool detached)
{
    if (detached) {
        // The go-between: starts the program and ends at once, so that the
        // program is no child of the host's. (_Fork, unlike fork, may be
        // called here.)
        const pid_t program = ::_Fork();
        if (program < 0) {
            WriteError(report, errno);
            ::_exit(127);
        }
        if (program > 0) {
            WriteReport(report, Report::kStarted, program);
            ::_exit(0);
        }
    } else if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) {
        // Ends with the host: a dialog left open by a host that died would
        // wait forever. The kernel sends the signal when the thread that
        // forked ends, which is the host's user-interface thread. If the host
        // is gone already, the signal was never going to come.
        WriteError(report, ECHILD);
        ::_exit(127);
    }
    // A process group of its own, so that ending it ends what it started.
    ::setpgid(0, 0);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(errors, STDERR_FILENO) < 0) {
        WriteError(report, errno);
        ::_exit(127);
    }
    // Nothing of the host's but the report pipe, which closes on exec.
    for (int fd = STDERR_FILENO + 1; fd < report; ++fd) ::close(fd);
    if (::close_range(static_cast<unsigned>(report) + 1, ~0u, 0) != 0) {
        for (int fd = report + 1; fd < 65536; ++fd) ::close(fd);
    }
    ::execve(path, argv, envp);
    WriteError(report, errno);
    ::_exit(127);
}

// A child of ours to collect, or a detached program followed through a
// process descriptor until it ends.
struct Followed {
    pid_t pid;
    int pidfd; // -1 for a child of ours
};

std::mutex gCollectMutex;
std::vector<Followed> gToCollect;

// Whether the program a process descriptor refers to has ended, without waiting.
bool Ended(int pidfd)
{
    pollfd p{pidfd, POLLIN, 0};
    int ready;
    do ready = ::poll(&p, 1, 0);
    while (ready < 0 && errno == EINTR);
    return ready != 0;
}

SpawnedChild Spawn(const std::vector<std::string>& argv, bool captureOutput, bool detached)
{
    SpawnedChild child;
    if (argv.empty() || argv[0].empty()) {
        child.error = ENOENT;
        return child;
    }
    std::string path;
    if (!FindProgram(argv[0], path, child.error)) return child;
    child.error = 0;

    // Every descriptor the child needs is made here, close-on-exec in the
    // host; the child's dup2 gives the standard three their own copies.
    int fds[2] = {-1, -1};
    int report[2] = {-1, -1};
    const int input = AboveStandard(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int sink = AboveStandard(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    bool ready = input >= 0 && sink >= 0 && ::pipe2(report, O_CLOEXEC) == 0;
    if (ready) {
        report[0] = AboveStandard(report[0]);
        report[1] = AboveStandard(report[1]);
    }
    if (ready && captureOutput) {
        ready = ::pipe2(fds, O_CLOEXEC) == 0;
        fds[0] = AboveStandard(fds[0]);
        fds[1] = AboveStandard(fds[1]);
    }
    ready = ready && report[0] >= 0 && report[1] >= 0 && (!captureOutput || (fds[0] >= 0 && fds[1] >= 0));
    auto closeAll = [&] {
        for (const int fd : {input, sink, report[0], report[1], fds[0], fds[1]})
            if (fd >= 0) ::close(fd);
    };
    if (!ready) {
        child.error = errno ? errno : EMFILE;
        closeAll();
        return child;
    }

    std::vector<std::string> args = argv;
    std::vector<std::string> env = ChildEnvironment();
    const auto argp = Pointers(args);
    const auto envp = Pointers(env);
    // No host signal handler may run in the child before it resets them.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0)
        RunChild(parent, path.c_str(), argp.data(), envp.data(), input, captureOutput ? fds[1] : sink, sink, report[1],
                 detached);
    const int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(report[1]);
    report[1] = -1;
    if (pid < 0) {
        child.error = forkError;
        closeAll();
        return child;
    }
    // The report pipe closes when the exec succeeds (and, detached, the
    // go-between has ended), carrying the error of a step that failed and the
    // detached program's process id.
    int error = 0;
    pid_t program = -1;
    for (;;) {
        Report message{};
        ssize_t got;
        do got = ::read(report[0], &message, sizeof message);
        while (got < 0 && errno == EINTR);
        if (got != static_cast<ssize_t>(sizeof message)) break;
        if (message.kind == Report::kFailed) error = message.value ? message.value : ECHILD;
        if (message.kind == Report::kStarted) program = message.value;
    }
    if (detached && !error && program <= 0) error = ECHILD;
    if (error || detached) {
        // The child has ended or is about to: only its exit is waited for.
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (error) {
        child.error = error;
        closeAll();
        return child;
    }
    child.pid = detached ? program : pid;
    if (captureOutput) {
        ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        child.output = fds[0];
        fds[0] = -1;
    }
    closeAll();
    return child;
}

} // namespace

SpawnedChild SpawnChild(const std::vector<std::string>& argv, bool captureOutput)
{
    return Spawn(argv, captureOutput, false);
}

SpawnedChild SpawnDetached(const std::vector<std::string>& argv)
{
    const SpawnedChild child = Spawn(argv, false, true);
    if (!child.Started()) return child;
    // No descriptor: the program ended already, or the system cannot follow
    // one; either way there is nothing of ours to wait for. (Through syscall:
    // the C library's header for it lacks C linkage.)
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child.pid, 0));
    if (pidfd < 0) return child;
    try {
        std::lock_guard<std::mutex> lock(gCollectMutex);
        gToCollect.push_back({child.pid, pidfd});
    } catch (...) {
        ::close(pidfd);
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
    gToCollect.push_back({pid, -1});
}

void CollectEndedChildren()
{
    std::lock_guard<std::mutex> lock(gCollectMutex);
    std::erase_if(gToCollect, [](const Followed& f) {
        if (f.pidfd < 0) return TryCollectChild(f.pid);
        if (!Ended(f.pidfd)) return false;
        ::close(f.pidfd);
        return true;
    });
}

void LetGoOfChildren()
{
    std::lock_guard<std::mutex> lock(gCollectMutex);
    for (const Followed& f : gToCollect) {
        if (f.pidfd >= 0)
            ::close(f.pidfd);
        else if (!TryCollectChild(f.pid))
            EndChild(f.pid); // a dialog that answered and is on its way out
    }
    gToCollect.clear();
}

int ChildrenToCollect()
{
    std::lock_guard<std::mutex> lock(gCollectMutex);
    return static_cast<int>(gToCollect.size());
}

} // namespace Morvane
