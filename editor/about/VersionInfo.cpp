/*
 * Builds the product's name and version texts once, at construction, from the version constants;
 * the getters then return these stored strings unchanged.
 */
#include "editor/about/VersionInfo.h"

namespace Morvane {

namespace {

// Packs four characters into one 32-bit code, with the first character in the highest byte.
constexpr std::int32_t kCode = static_cast<std::int32_t>((std::uint32_t{'S'} << 24) | (std::uint32_t{'k'} << 16) |
                                                         (std::uint32_t{'F'} << 8) | std::uint32_t{'x'});

std::string Numbers()
{
    return std::to_string(VersionInfo::kMajor) + "." + std::to_string(VersionInfo::kMinor) + "." +
           std::to_string(VersionInfo::kPatch) + "." + std::to_string(VersionInfo::kBuild);
}

} // namespace

VersionInfo::VersionInfo()
    : mEdition("Free/Limited Version"), mMaker("Morvane"), mProduct("Skarn::FX"), mPluginCode(kCode)
{
    // With version 1.7.1.4152, the short form reads "Skarn::FX 1.7" and the full form reads
    // "Skarn::FX 1.7.1.4152 FREE".
    mShortVersion = mProduct + " " + std::to_string(kMajor) + "." + std::to_string(kMinor);
    mFullVersion = mProduct + " " + Numbers() + " FREE";
    mLongVersion = mMaker + " " + mProduct + " Version " + Numbers() + " FREE";
}

VersionInfo::~VersionInfo() = default;

} // namespace Morvane
