/*
 * Keeps one log of host calls for the whole process, shared by every adapter given
 * HostRecorder::Callback, so tests read and clear it only through the static members. Each call's
 * text and the id of the thread that made it are appended under the same lock, so the two vectors
 * stay the same length and entry i of one belongs to entry i of the other.
 */
#include "HostRecorder.h"

#include <cstdio>

namespace SkarnTest {

namespace {

std::mutex gMutex;
std::vector<std::string> gCalls;
std::vector<std::thread::id> gThreads;

void Record(const std::string& call)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gCalls.push_back(call);
    gThreads.push_back(std::this_thread::get_id());
}

} // namespace

VstIntPtr HostRecorder::Callback(AEffect*, int opcode, int index, VstIntPtr, void*, float opt)
{
    char text[64];
    switch (opcode) {
    case audioMasterVersion: return 2400;
    case audioMasterBeginEdit: std::snprintf(text, sizeof text, "begin %d", index); break;
    case audioMasterEndEdit: std::snprintf(text, sizeof text, "end %d", index); break;
    case audioMasterAutomate:
        std::snprintf(text, sizeof text, "automate %d %.3f", index, static_cast<double>(opt));
        break;
    case Vst2::kAudioMasterUpdateDisplay: std::snprintf(text, sizeof text, "update display"); break;
    // Any other opcode is neither answered nor recorded.
    default: return 0;
    }
    Record(text);
    return 0;
}

std::vector<std::string> HostRecorder::Calls()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gCalls;
}

std::vector<std::thread::id> HostRecorder::Threads()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gThreads;
}

void HostRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(gMutex);
    gCalls.clear();
    gThreads.clear();
}

} // namespace SkarnTest
