#include "editor/SectionBuilders.h"

namespace Morvane {

void BuildInfoDisplay(const SectionBuild&) {}

} // namespace Morvane
