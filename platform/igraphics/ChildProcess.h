#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace Morvane {

// Helper programs of the desktop (dialogs, the browser) run as children of the
// host process. They are started without a shell, so no name or address is
// ever parsed as a command; they inherit no descriptor of the host, no
// LD_LIBRARY_PATH or LD_PRELOAD, no blocked or ignored signals, and run in a
// process group of their own so that ending one ends what it started.
struct SpawnedChild {
    pid_t pid = -1;
    int output = -1; // read end of the child's standard output (non-blocking, close-on-exec), or -1
    int error = 0;   // errno of a failed start (ENOENT when the program is not on PATH)

    bool Started() const { return pid > 0; }
};

// Starts argv[0], looked up on PATH, with standard input and standard error on
// /dev/null and standard output on a pipe when captureOutput, else /dev/null.
SpawnedChild SpawnChild(const std::vector<std::string>& argv, bool captureOutput);

// Starts argv[0] as SpawnChild does (output to /dev/null), detached: a child
// of ours starts it and exits at once, so it is no child of the host's, the
// system collects it when it ends and it may outlive the host. For a program
// nobody waits for that may run as long as the user likes (a browser): a
// child of the host that outlived every editor would be left a zombie.
// Followed until it ends (ChildrenToCollect counts it meanwhile); pid is the
// program's own.
SpawnedChild SpawnDetached(const std::vector<std::string>& argv);

// Collects the child when it has ended, without waiting: true then, with its
// exit code (-1 when it did not exit normally).
bool TryCollectChild(pid_t pid, int* exitCode = nullptr);

// Ends the child's process group: a request to terminate, at most a few
// milliseconds of grace, then a kill; the child is always collected.
void EndChild(pid_t pid);

// A child about to end whose end nobody waits for (a dialog that gave its
// answer): collected by a later CollectEndedChildren, which every editor's
// timer tick calls. Only these children are ever waited for, never the
// host's own.
void CollectLater(pid_t pid);
// Collects the children that ended and forgets the detached programs that
// ended, without waiting.
void CollectEndedChildren();
// When the last editor closes no tick comes any more: the children that
// ended are collected, those still running are ended and collected, and
// detached programs are no longer followed (the system collects them).
void LetGoOfChildren();
// How many children and detached programs wait to be collected or followed.
int ChildrenToCollect();

} // namespace Morvane
