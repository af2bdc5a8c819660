#pragma once

// The Linux entry of a VST 3 module. The host calls ModuleEntry once per load
// of the module (with the library's handle) and ModuleExit once per unload;
// the first entry calls InitDll and the last exit calls ExitDll, which the
// plug-in defines. Only these entries and GetPluginFactory leave the module.
#define SKARN_VST3_EXPORT extern "C" __attribute__((visibility("default")))

SKARN_VST3_EXPORT bool ModuleEntry(void* sharedLibraryHandle);
SKARN_VST3_EXPORT bool ModuleExit();

// Defined by the plug-in.
bool InitDll();
bool ExitDll();

namespace Steinberg {
// The handle that ModuleEntry received; nullptr outside an entry.
void* ModuleHandle();
} // namespace Steinberg
