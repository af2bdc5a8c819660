#include "editor/SectionBuilders.h"

namespace Morvane {

void BuildPresetBar(const SectionBuild&) {}

} // namespace Morvane
