/*
 * Helpers that copy a control's shown text and tooltip into std::string and give the integer
 * centre of its rectangle, so tests can check a control's text or click on it.
 */
#pragma once

#include "platform/igraphics/IControl.h"
#include "platform/igraphics/ITextControl.h"

#include <string>

namespace Morvane::Testing {

// What a control shows as text and as tooltip.
inline std::string TextOf(const ITextControl& control)
{
    char text[ITextControl::kTextSize];
    control.GetText(text, sizeof text);
    return text;
}

inline std::string TooltipOf(const IControl& control)
{
    char text[IControl::kTooltipSize];
    control.GetTooltipText(text, sizeof text);
    return text;
}

inline int CentreX(const IControl& control)
{
    // Integer division rounds down, so a box from 55 to 115 has its centre at 85.
    return (control.Rect().L + control.Rect().R) / 2;
}

inline int CentreY(const IControl& control)
{
    return (control.Rect().T + control.Rect().B) / 2;
}

} // namespace Morvane::Testing
