#include "editor/SectionBuilders.h"

namespace Morvane {

void BuildOutputSection(const SectionBuild&) {}

} // namespace Morvane
