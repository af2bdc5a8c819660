/*
 * A click shows the button pressed, takes the plug-in's running value for the parameter, computes
 * the stepped value one or ten states away, and hands that value back to the plug-in. NextValue
 * works on state indices 0 ... mStates - 1, mapped linearly onto 0 ... 1.
 */
#include "editor/controls/IMvModeSwitch.h"

#include "editor/interfaces/ISkarnPlugin.h"
#include "platform/base/Clamp.h"

#include <algorithm>
#include <cmath>

IMvModeSwitch::IMvModeSwitch(int x, int y, const IBitmap& bitmap, Morvane::ISkarnPlugin* plugin, int paramId,
                             int states, bool wrap, int direction)
    : IContactControl(x, y, -1, bitmap), mPlugin(plugin), mParamId(paramId), mStates(std::max(states, 2)), mWrap(wrap),
      mDirection(direction)
{
}

double IMvModeSwitch::NextValue(double value, bool bigStep) const
{
    const int last = mStates - 1;
    const int k = Morvane::SteppedValue(value, last);
    const bool forward = mDirection == kForward;
    // A ten-state step ignores wrapping and is clamped. For example, with 4 states and k = 1 going
    // forward, the result is 11/3, clamped to 1.0.
    if (bigStep) return Morvane::Clamp((forward ? k + 10.0 : k - 10.0) / last, 0.0, 1.0);
    if (forward) {
        // A k below 0 lands on state 0. For example, with last = 3 and k = 1, the result is 2/3.
        if (k < last) return static_cast<double>(std::max(k, -1) + 1) / last;
        return mWrap ? 0.0 : value;
    }
    // A k above last lands on last. For example, with last = 3 and k = 2, the result is 1/3.
    if (k > 0) return static_cast<double>(std::min(k, last + 1) - 1) / last;
    return mWrap ? 1.0 : value;
}

void IMvModeSwitch::HandleMouseDown(int, int, const IMouseMod& mod)
{
    // Value 1 only drives the pressed look; the parameter itself is set through the plug-in below.
    SetValue(1.0);
    MarkDirty(true);
    if (!mPlugin) return;
    mPlugin->SetParameterFromEditor(mParamId, NextValue(mPlugin->RunningValue(mParamId), mod.R));
}
