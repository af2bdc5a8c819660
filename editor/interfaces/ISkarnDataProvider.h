#pragma once

namespace Morvane {

// The distortion type the preview chain uses, for the distortion-type menu.
class ISkarnDataProvider {
public:
    virtual int CurrentDistortionType() const = 0;
    virtual ~ISkarnDataProvider() {}
};

} // namespace Morvane
