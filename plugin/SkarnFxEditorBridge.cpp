/*
 * Forwards each editor request to the SkarnFx it was built with and adds no state of its own, so
 * every call acts on the plug-in directly. Only the parameter queries add anything: an id the
 * plug-in does not know reads as 0.0, or as an empty text or label. Only the running-value read
 * takes the plug-in mutex.
 */
#include "plugin/SkarnFxEditorBridge.h"

#include "plugin/SkarnFx.h"

#include <cstdio>

void SkarnFxEditorBridge::SetParameterFromEditor(int id, double normalizedValue)
{
    fx.SetParameterFromEditor(id, normalizedValue);
}

void SkarnFxEditorBridge::BeginInformHostOfParamChange(int id)
{
    fx.BeginInformHostOfParamChange(id);
}

void SkarnFxEditorBridge::EndInformHostOfParamChange(int id)
{
    fx.EndInformHostOfParamChange(id);
}

double SkarnFxEditorBridge::GetParamNormalized(int id) const
{
    const IParam* param = fx.GetParam(id);
    // An unknown id reads as 0.0, which is also the lowest normalized value.
    return param ? param->GetNormalized() : 0.0;
}

double SkarnFxEditorBridge::ParamToNormalized(int id, double value) const
{
    const IParam* param = fx.GetParam(id);
    return param ? param->ToNormalized(value) : 0.0;
}

bool SkarnFxEditorBridge::GetParamDisplayText(int id, char* buf, std::size_t size) const
{
    if (!buf || size == 0) return false;
    // The buffer is emptied first, so an unknown id leaves an empty string instead of whatever was
    // in it.
    buf[0] = '\0';
    if (const IParam* param = fx.GetParam(id)) param->GetDisplayForHost(buf, size);
    return false;
}

void SkarnFxEditorBridge::GetParamLabel(int id, char* buf, std::size_t size) const
{
    if (!buf || size == 0) return;
    const IParam* param = fx.GetParam(id);
    // The "%s" format copies the label as plain text, truncated to size and always terminated; an
    // unknown id gives an empty label.
    std::snprintf(buf, size, "%s", param ? param->GetLabelForHost() : "");
}

double SkarnFxEditorBridge::RunningValue(int id) const
{
    // This is the mutex that ParameterChanged and ApplyAllParameters hold while applying, so the
    // read never lands between the steps of an apply.
    IMutexLock lock(fx.Mutex());
    return fx.RunningValues().Value(id);
}

int SkarnFxEditorBridge::PresetCount() const
{
    return fx.NPresets();
}

int SkarnFxEditorBridge::CurrentPresetIndex() const
{
    return fx.GetCurrentPresetIndex();
}

std::string SkarnFxEditorBridge::PresetName(int index) const
{
    return fx.GetPresetName(index);
}

bool SkarnFxEditorBridge::RecallPreset(int index)
{
    return fx.RecallPreset(index);
}

void SkarnFxEditorBridge::ModifyCurrentPreset(const char* name)
{
    fx.ModifyCurrentPreset(name);
}

void SkarnFxEditorBridge::NotifyHostProgramChanged()
{
    fx.NotifyHostProgramChanged();
}

void SkarnFxEditorBridge::SendAllParametersToHost()
{
    fx.SendAllParametersToHost();
}

double SkarnFxEditorBridge::PeakLeft() const
{
    return fx.PeakLeft();
}

double SkarnFxEditorBridge::PeakRight() const
{
    return fx.PeakRight();
}

void SkarnFxEditorBridge::RequestPeakReset()
{
    fx.RequestPeakReset();
}

void SkarnFxEditorBridge::ClearPeaks()
{
    fx.ClearPeaks();
}

double SkarnFxEditorBridge::SampleRate() const
{
    return fx.GetSampleRate();
}

double SkarnFxEditorBridge::HostTempo() const
{
    return fx.HostTempo();
}
