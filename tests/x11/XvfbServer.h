#pragma once

#include <string>
#include <sys/types.h>

namespace SkarnTest {

// An Xvfb of the test's own: started with -displayfd on a free display number,
// made the process's DISPLAY, stopped (and DISPLAY restored) on destruction.
class XvfbServer {
public:
    explicit XvfbServer(const char* screen = "1280x800x24", bool withShm = true);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Running() const { return mPid > 0 && !mDisplay.empty(); }
    const std::string& Display() const { return mDisplay; }

private:
    pid_t mPid = -1;
    std::string mDisplay;
    std::string mOldDisplay;
    bool mHadDisplay = false;
};

} // namespace SkarnTest
