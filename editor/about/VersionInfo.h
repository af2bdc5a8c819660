#pragma once

#include <cstdint>
#include <string>

namespace Morvane {

// The product's name and version texts and its four-character code.
class VersionInfo {
public:
    static constexpr int kMajor = 1;
    static constexpr int kMinor = 7;
    static constexpr int kPatch = 1;
    static constexpr int kBuild = 4152;
    // The maker's web address, and its short form for where no scheme is
    // understood.
    static constexpr const char* kMakerWebAddress = "https://morvane.example/skarn-fx";
    static constexpr const char* kMakerShortWebAddress = "morvane.example/skarn-fx";

    VersionInfo();
    virtual ~VersionInfo();

    const std::string& Edition() const { return mEdition; }
    const std::string& Maker() const { return mMaker; }
    const std::string& ShortVersion() const { return mShortVersion; }
    const std::string& FullVersion() const { return mFullVersion; }
    const std::string& LongVersion() const { return mLongVersion; }
    const std::string& Product() const { return mProduct; }
    std::int32_t PluginCode() const { return mPluginCode; }

private:
    std::string mEdition;
    std::string mMaker;
    std::string mShortVersion;
    std::string mFullVersion;
    std::string mLongVersion;
    std::string mProduct;
    std::int32_t mPluginCode;
};

} // namespace Morvane
