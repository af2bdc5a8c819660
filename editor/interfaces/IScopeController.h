#pragma once

namespace Morvane {

// Steering the scope: freezing, the time base's zoom, the draw mode and the
// two traces.
class IScopeController {
public:
    virtual void SetFrozen(bool frozen) = 0;
    virtual void Zoom(bool zoomIn, double amount) = 0;
    // 0 ... 2.
    virtual int DrawMode() const = 0;
    virtual void SetDrawMode(int mode) = 0;
    virtual bool ShowsInput() const = 0;
    virtual bool ShowsOutput() const = 0;
    virtual void SetShowInput(double on) = 0;
    virtual void SetShowOutput(double on) = 0;
    virtual ~IScopeController() {}
};

} // namespace Morvane
