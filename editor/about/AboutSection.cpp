#include "editor/SectionBuilders.h"

namespace Morvane {

void BuildAboutSection(const SectionBuild&) {}

} // namespace Morvane
