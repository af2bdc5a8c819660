#pragma once

#include <string>

namespace Morvane {

// The current program as the program menu shows it: "NN: name".
class IPlugPresetProvider {
public:
    virtual std::string CurrentPresetDisplayName() const = 0;
    virtual ~IPlugPresetProvider() {}
};

} // namespace Morvane
