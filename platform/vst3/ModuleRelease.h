#pragma once

namespace Steinberg {

// Before a host unloads the module, whatever the module's parts left with the
// host (run-loop handlers above all) must be settled: the host would call
// into code that is gone. Two points give the chance: the factory's last
// reference going (the host may unload next; instances and views may still
// live) and the last ModuleExit (no instance or view may live any more).
enum class ModuleRelease { FactoryReleased, ModuleLeft };
using ModuleReleaseHook = void (*)(ModuleRelease);

// Adds hook to those run at both points; adding one twice adds it once. At
// most a handful of parts register one; false when there is no room.
bool OnModuleRelease(ModuleReleaseHook hook);

// Runs every hook that was added; what one throws goes no further.
void RunModuleReleaseHooks(ModuleRelease when);

} // namespace Steinberg
