#include "editor/SectionBuilders.h"

namespace Morvane {

void BuildInputSection(const SectionBuild&) {}

} // namespace Morvane
