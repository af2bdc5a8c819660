#pragma once

#include "platform/igraphics/IBitmapControl.h"

namespace Morvane {
class ISkarnPlugin;
}

// A step button for an N-state parameter: a click moves the parameter's
// running value one state forward or backward (ten with the right button,
// kept within the states), wrapping at the ends when asked to, and sets the
// parameter, which stores the new running value under the plug-in's mutex.
// It is bound to no parameter itself and shows pressed while held.
class IMvModeSwitch : public IContactControl {
public:
    static constexpr int kForward = 1;
    static constexpr int kBackward = -1;

    IMvModeSwitch(int x, int y, const IBitmap& bitmap, Morvane::ISkarnPlugin* plugin, int paramId, int states,
                  bool wrap, int direction);

    void HandleMouseDown(int x, int y, const IMouseMod& mod) override;

    // The value after one step from value.
    double NextValue(double value, bool bigStep) const;

    int ParamId() const { return mParamId; }
    int States() const { return mStates; }
    bool Wraps() const { return mWrap; }
    int Direction() const { return mDirection; }

private:
    Morvane::ISkarnPlugin* mPlugin;
    int mParamId;
    int mStates;
    bool mWrap;
    int mDirection;
};
