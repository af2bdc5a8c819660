#include "editor/SectionBuilders.h"

namespace Morvane {

void BuildModulationSection(const SectionBuild&) {}

} // namespace Morvane
