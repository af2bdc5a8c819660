/*
 * Provides parameter helpers built only on the virtual parameter interface: the default values, an
 * index lookup by id, and replacing a single entry.
 */
#include "platform/dspfilters/Filter.h"

namespace Dsp {

Params Filter::getDefaultParams() const
{
    Params p;
    const int n = getNumParams();
    for (int i = 0; i < n; ++i) p[i] = getParamInfo(i).getDefaultValue();
    return p;
}

int Filter::findParamId(ParamId id) const
{
    // Scanning from the end means the last match is returned when an id appears more than once.
    for (int i = getNumParams() - 1; i >= 0; --i)
        if (getParamInfo(i).getId() == id) return i;
    return -1;
}

void Filter::setParam(int index, double nativeValue)
{
    // Out-of-range indices are ignored, and otherwise the whole array goes through setParams.
    if (index < 0 || index >= getNumParams()) return;
    Params p = getParams();
    p[index] = nativeValue;
    setParams(p);
}

} // namespace Dsp
