#pragma once

#include "editor/ControllerInterfaces.h"

namespace Morvane {

class EnvFollower;
class Equalizer;
class ScopeRing;
class VersionInfo;
struct CurvePreviews;

// Which module the editor is built in; the few differences (the ".fxp"
// program files, the About tab's format badge) follow it.
enum class ModuleFormat { Vst3, Vst2 };

// Everything of the plug-in that the editor's builders and controls use: its
// interfaces and the data the controls draw. Nothing is owned; all of it
// lives as long as the plug-in instance.
struct EditorPlugin {
    ITabController* tabs = nullptr;
    IFilterDataProvider* filters = nullptr;
    IPlugPresetProvider* presetNames = nullptr;
    ISkarnCurveEditor* curveEditor = nullptr;
    ISkarnDataProvider* distortionData = nullptr;
    ISkarnFileController* files = nullptr;
    IScopeController* scope = nullptr;
    ISkarnPlugin* plugin = nullptr;

    ModuleFormat format = ModuleFormat::Vst3;
    CurvePreviews* previews = nullptr;
    ScopeRing* scopeRing = nullptr;
    const EnvFollower* levelFollower = nullptr;
    const VersionInfo* version = nullptr;
    // Its band frequencies label the equalizer as they stand when the editor is built.
    const Equalizer* equalizer = nullptr;
};

} // namespace Morvane
