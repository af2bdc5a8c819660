/*
 * Counts nested module entries under one mutex, so InitDll runs only on the first entry and
 * ExitDll only on the last exit. Between them, ModuleHandle returns the library handle.
 */
#include "platform/vst3/Vst3ModuleEntry.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex& EntryMutex()
{
    static std::mutex m;
    return m;
}

int gEntryCount = 0; // guarded by EntryMutex
std::atomic<void*> gModuleHandle{nullptr};

} // namespace

namespace Steinberg {
void* ModuleHandle()
{
    return gModuleHandle.load();
}
} // namespace Steinberg

SKARN_VST3_EXPORT bool ModuleEntry(void* sharedLibraryHandle)
{
    try {
        std::lock_guard<std::mutex> lock(EntryMutex());
        if (gEntryCount > 0) {
            ++gEntryCount;
            return true;
        }
        // The handle is stored before InitDll so that start-up can read it through ModuleHandle.
        // It is cleared again if InitDll fails, and the count stays at zero.
        gModuleHandle = sharedLibraryHandle;
        if (!InitDll()) {
            gModuleHandle = nullptr;
            return false;
        }
        gEntryCount = 1;
        return true;
    } catch (...) {
        return false;
    }
}

SKARN_VST3_EXPORT bool ModuleExit()
{
    try {
        std::lock_guard<std::mutex> lock(EntryMutex());
        if (gEntryCount == 0) return false;
        // The last exit clears the handle whatever ExitDll returns.
        if (--gEntryCount > 0) return true;
        const bool ok = ExitDll();
        gModuleHandle = nullptr;
        return ok;
    } catch (...) {
        return false;
    }
}
