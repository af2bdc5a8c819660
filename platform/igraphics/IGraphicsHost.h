#pragma once

#include <cstddef>

// What the controls need from the plug-in that owns the editor. The plug-in core
// implements it; the graphics layer knows nothing else of the plug-in.
class IGraphicsHost {
public:
    // A control changed the parameter to value (0 ... 1): tell the host and apply it.
    virtual void SetParameterFromEditor(int paramIdx, double normalizedValue) = 0;
    // Around a gesture (press to release) on a control bound to the parameter.
    virtual void BeginInformHostOfParamChange(int paramIdx) = 0;
    virtual void EndInformHostOfParamChange(int paramIdx) = 0;
    virtual double GetParamNormalized(int paramIdx) const = 0;
    // A parameter value in its own units as 0 ... 1.
    virtual double ParamToNormalized(int paramIdx, double value) const = 0;
    // The value's text as the host shows it; true when it is a named text for the
    // value (a caption then leaves the label out).
    virtual bool GetParamDisplayText(int paramIdx, char* buf, std::size_t size) const = 0;
    virtual void GetParamLabel(int paramIdx, char* buf, std::size_t size) const = 0;

    virtual ~IGraphicsHost() = default;
};
