#include "platform/vst3/ModuleRelease.h"

#include <atomic>

namespace Steinberg {

namespace {

// Constant-initialised, so a hook may be added while static objects are
// still being built, and hooks run from any thread without a lock.
constexpr int kMaxHooks = 4;
std::atomic<ModuleReleaseHook> gHooks[kMaxHooks] = {};

} // namespace

bool OnModuleRelease(ModuleReleaseHook hook)
{
    if (!hook) return false;
    for (auto& slot : gHooks) {
        ModuleReleaseHook expected = nullptr;
        if (slot.compare_exchange_strong(expected, hook) || expected == hook) return true;
    }
    return false;
}

void RunModuleReleaseHooks(ModuleRelease when)
{
    for (auto& slot : gHooks) {
        ModuleReleaseHook hook = slot.load();
        if (!hook) continue;
        // Called from host entries (a release, ModuleExit): nothing may leave.
        try {
            hook(when);
        } catch (...) {
        }
    }
}

} // namespace Steinberg
