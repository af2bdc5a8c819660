#include "editor/SectionBuilders.h"

namespace Morvane {

void BuildScopeSection(const SectionBuild&) {}

} // namespace Morvane
