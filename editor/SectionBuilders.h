#pragma once

#include "editor/EditorControls.h"
#include "editor/EditorPlugin.h"
#include "editor/TabList.h"
#include "editor/TextStyles.h"

class IGraphics;

namespace Morvane {

// What a section builder works with: the graphics context that takes its
// controls, the plug-in, the editor's text styles, the stored control
// pointers it fills and the tab list it appends every control to.
struct SectionBuild {
    IGraphics& graphics;
    const EditorPlugin& plugin;
    const TextStyles& styles;
    EditorControls& controls;
    TabList& tab;
};

// The ten section builders, each in its own file, called once by the editor
// construction in this order. Controls bound to a parameter take the running
// program value as their value; building declares no parameter. The About
// and scope builders end by hiding every control of their tab.
void BuildInputSection(const SectionBuild& build);
void BuildInfoDisplay(const SectionBuild& build);
void BuildOutputSection(const SectionBuild& build);
void BuildPresetBar(const SectionBuild& build);
void BuildFilterSection(const SectionBuild& build);
void BuildModulationSection(const SectionBuild& build);
void BuildDistortionSection(const SectionBuild& build);
void BuildEqualizerSection(const SectionBuild& build);
void BuildAboutSection(const SectionBuild& build);
void BuildScopeSection(const SectionBuild& build);
// The scope's draw-mode button and trace switches take the scope's stored
// settings.
void RefreshScopeButtons(EditorControls& controls, const IScopeController& scope);

} // namespace Morvane
