#include "editor/SectionBuilders.h"

namespace Morvane {

void BuildDistortionSection(const SectionBuild&) {}

} // namespace Morvane
