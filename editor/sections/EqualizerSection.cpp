#include "editor/SectionBuilders.h"

namespace Morvane {

void BuildEqualizerSection(const SectionBuild&) {}

} // namespace Morvane
