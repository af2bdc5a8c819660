#pragma once

#include <string>

namespace Morvane {

// What the editor's own controls need of the plug-in besides the seven
// controllers: parameters, programs, output peaks and the host's stream. The
// editor reaches the plug-in only through these interfaces.
class ISkarnPlugin {
public:
    // ---- Parameters ------------------------------------------------------
    // Takes the mutex, tells the host and applies the value (0 ... 1).
    virtual void SetParameterFromEditor(int id, double normalizedValue) = 0;
    // The running program value of an effect parameter (ids 0 ... 44); 0 for
    // other ids. Controls never write it themselves: setting the parameter
    // stores it under the plug-in's mutex.
    virtual double RunningValue(int id) const = 0;

    // ---- Programs --------------------------------------------------------
    virtual int PresetCount() const = 0;
    virtual int CurrentPresetIndex() const = 0;
    // "" outside the slots.
    virtual std::string PresetName(int index) const = 0;
    // false (nothing recalled) outside the slots.
    virtual bool RecallPreset(int index) = 0;
    // The current state into the current program; a non-empty name renames it.
    virtual void ModifyCurrentPreset(const char* name) = 0;
    virtual void NotifyHostProgramChanged() = 0;
    virtual void SendAllParametersToHost() = 0;

    // ---- Output peaks (linear, >= 0) ---------------------------------------
    virtual double PeakLeft() const = 0;
    virtual double PeakRight() const = 0;
    // The audio thread zeroes both peaks at its next block.
    virtual void RequestPeakReset() = 0;
    // Both peaks := 0 at once (while nothing processes).
    virtual void ClearPeaks() = 0;

    // ---- Host --------------------------------------------------------------
    virtual double SampleRate() const = 0;
    // Beats per minute; 0 when the host reports no valid tempo.
    virtual double HostTempo() const = 0;

    virtual ~ISkarnPlugin() {}
};

} // namespace Morvane
