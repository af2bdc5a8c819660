/*
 * Looks up distortion types in kDistortionTypes by id or by name and builds their menu labels. An
 * id outside the table gets a fixed name, table 0 and the root group instead of a table entry.
 */
#include "dsp/DistortionType.h"

#include <cstdio>

namespace Morvane {

namespace {
bool IsKnownType(int id)
{
    return id >= 0 && id < kDistortionTypeCount;
}
} // namespace

const char* GetDistortionTypeName(int id)
{
    return IsKnownType(id) ? kDistortionTypes[id].name : kUnknownDistortionTypeName;
}

int GetDistortionTypeTable(int id)
{
    return IsKnownType(id) ? kDistortionTypes[id].table : kUnknownDistortionTypeTable;
}

DistortionTypeGroup GetDistortionTypeGroup(int id)
{
    return IsKnownType(id) ? kDistortionTypes[id].menu : DistortionTypeGroup::kRoot;
}

const char* GetDistortionTypeGroupName(DistortionTypeGroup group)
{
    const int index = static_cast<int>(group);
    if (index < 0 || index > kDistortionTypeCategoryCount) return kDistortionTypeGroupNames[0];
    return kDistortionTypeGroupNames[index];
}

int FindDistortionType(const std::string& name)
{
    for (int id = 0; id < kDistortionTypeCount; ++id) {
        const DistortionTypeInfo& type = kDistortionTypes[id];
        if (name == type.name) return id;
        // The older name is tried after the current one, id by id in id order, and the first match
        // wins.
        if (type.olderName != nullptr && name == type.olderName) return id;
    }
    return kDistortionLinear;
}

std::string FormatDistortionTypeLabel(int id)
{
    // Widened so the largest id does not overflow; the buffer holds the
    // widest number, ": " and the longest display name.
    char label[64];
    // For example, id 8 gives "09: MVSigmoid1-Drive" and id 41 gives "42: More in PRO version".
    std::snprintf(label, sizeof label, "%02lld: %s", static_cast<long long>(id) + 1, GetDistortionTypeName(id));
    return label;
}

} // namespace Morvane
