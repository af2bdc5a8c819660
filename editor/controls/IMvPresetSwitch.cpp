/*
 * A click works out the program index one or ten away from the current one, recalls that program
 * if it exists, and then notifies the host.
 */
#include "editor/controls/IMvPresetSwitch.h"

#include "editor/interfaces/ISkarnPlugin.h"

IMvPresetSwitch::IMvPresetSwitch(int x, int y, const IBitmap& bitmap, Morvane::ISkarnPlugin* plugin, int direction)
    : IContactControl(x, y, -1, bitmap), mPlugin(plugin), mDirection(direction)
{
}

void IMvPresetSwitch::HandleMouseDown(int, int, const IMouseMod& mod)
{
    const int step = mod.R ? 10 : 1;
    SetValue(1.0);
    if (mPlugin) {
        // Computed in long, so the index plus the step cannot overflow int.
        const long target = static_cast<long>(mPlugin->CurrentPresetIndex()) + (mDirection == kNext ? step : -step);
        // An out-of-range target, e.g. 3 - 10 = -7, recalls nothing, but the host is still
        // notified and sent all parameters.
        if (target >= 0 && target < mPlugin->PresetCount()) mPlugin->RecallPreset(static_cast<int>(target));
        mPlugin->NotifyHostProgramChanged();
        mPlugin->SendAllParametersToHost();
    }
    MarkDirty(true);
}
