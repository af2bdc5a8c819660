#pragma once

#include <functional>
#include <string>

// Work run in a child process that reports through its exit code.
namespace SkarnTest {

// The first exit code a child's own outcomes may use. The codes below are
// taken: 0 by a child that simply returned, 1 by AddressSanitizer and
// UndefinedBehaviorSanitizer when they find an error, 23 by LeakSanitizer;
// ThreadSanitizer's 66 and shells' 126 and above stay out of reach as long as
// a child has fewer than 26 outcomes. So an outcome is never mistaken for a
// fault the child ran into.
inline constexpr int kFirstOutcomeCode = 40;

// How a child process ended, as waitpid reports it.
struct ChildEnd {
    bool exited = false; // by _exit or exit, with code
    int code = -1;
    int signal = 0; // the signal that ended it, when it did not exit
    // Whether it exited with code.
    bool ExitedWith(int expected) const { return exited && code == expected; }
    // "exited with 1", "ended by signal 11 (Segmentation fault)".
    std::string Describe() const;
};

ChildEnd EndFromWaitStatus(int status);

// Forks, runs body in the child and exits there with what body returned (one
// of its outcomes, from kFirstOutcomeCode on), then waits for the child. A
// child that could not be started ends "by signal 0" and not exited. Test
// assertions inside body reach nobody: body reports only through its result.
ChildEnd RunInChild(const std::function<int()>& body);

} // namespace SkarnTest
