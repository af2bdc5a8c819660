#pragma once

// The seven interfaces through which the editor's controls reach the plug-in,
// and the eighth for what its own controls need besides.
#include "editor/interfaces/IFilterDataProvider.h"
#include "editor/interfaces/IPlugPresetProvider.h"
#include "editor/interfaces/IScopeController.h"
#include "editor/interfaces/ISkarnCurveEditor.h"
#include "editor/interfaces/ISkarnDataProvider.h"
#include "editor/interfaces/ISkarnFileController.h"
#include "editor/interfaces/ISkarnPlugin.h"
#include "editor/interfaces/ITabController.h"
