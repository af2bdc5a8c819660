#pragma once

#include "plugin/program/SkarnFxProgram.h"

#include <vector>

namespace Morvane {

inline constexpr int kFactoryProgramCount = 100;

// The factory programs in menu and preset-slot order; program 0, "Initial
// Preset", holds the parameter defaults.
std::vector<SkarnFxProgram> BuildFactoryPrograms();

} // namespace Morvane
