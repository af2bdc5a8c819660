#include "ChildOutcome.h"

#include <cerrno>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace SkarnTest {

std::string ChildEnd::Describe() const
{
    if (exited) return "exited with " + std::to_string(code);
    if (signal == 0) return "could not be started";
    return "ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

ChildEnd EndFromWaitStatus(int status)
{
    ChildEnd end;
    if (WIFEXITED(status)) {
        end.exited = true;
        end.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    }
    return end;
}

ChildEnd RunInChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0) return {};
    // _exit skips this process's exit handlers, which the child shares with
    // the test; the sanitizers still get to turn a found error into their code.
    if (child == 0) ::_exit(body());
    int status = 0;
    pid_t got;
    while ((got = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (got != child) return {};
    return EndFromWaitStatus(status);
}

} // namespace SkarnTest
