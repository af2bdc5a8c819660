#include "editor/SectionBuilders.h"

namespace Morvane {

void BuildFilterSection(const SectionBuild&) {}

} // namespace Morvane
