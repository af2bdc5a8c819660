#pragma once

#include <string>

namespace Morvane {

// The two filters' current types, for the filter-type menus. Empty names for
// an index outside the ten types.
class IFilterDataProvider {
public:
    virtual std::string Filter1TypeName() const = 0;
    virtual std::string Filter2TypeName() const = 0;
    virtual std::string Filter1TypeShortName() const = 0;
    virtual std::string Filter2TypeShortName() const = 0;
    virtual int Filter1TypeIndex() const = 0;
    virtual int Filter2TypeIndex() const = 0;
    virtual ~IFilterDataProvider() {}
};

} // namespace Morvane
