#pragma once

#include "platform/iplug/IPlugVSTInterface.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SkarnTest {

// A host callback for adapters made directly in a test: records what the
// plug-in tells the host ("begin 3", "automate 3 0.500", "end 3",
// "update display") and on which thread.
class HostRecorder {
public:
    static VstIntPtr Callback(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt);

    static std::vector<std::string> Calls();
    static std::vector<std::thread::id> Threads();
    static void Clear();
};

} // namespace SkarnTest
