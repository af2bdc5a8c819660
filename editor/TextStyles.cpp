/*
 * Fills the editor's text styles through one helper, so every style shares the font, weight,
 * quality and the two trailing colours. The styles differ only in size, colour and alignment.
 */
#include "editor/TextStyles.h"

namespace Morvane {

namespace {

IText EditorStyle(int size, const IColor& color, IText::Align align)
{
    return IText(size, color, "Arial", IText::Style::Normal, align, 0, IText::Quality::NonAntiAliased,
                 IColor(255, 255, 255, 255), IColor(255, 0, 0, 0));
}

const IColor kWhite(255, 255, 255, 255);
// Colours are given alpha first, then red, green and blue. Light cyan is full green and blue with
// red at 127, and orange is full red with green at 127.
const IColor kLightCyan(255, 127, 255, 255);
const IColor kYellow(255, 255, 255, 0);
const IColor kOrange(255, 255, 127, 0);
const IColor kRed(255, 255, 0, 0);

} // namespace

void TextStyles::SetEditorStyles()
{
    using A = IText::Align;
    zoom = EditorStyle(14, kWhite, A::Center);
    label = EditorStyle(13, kWhite, A::Center);
    spareLeft = EditorStyle(13, kWhite, A::Left);
    right = EditorStyle(13, kWhite, A::Right);
    spareCyan = EditorStyle(13, kLightCyan, A::Left);
    maxLevel = EditorStyle(13, kLightCyan, A::Left);
    yellow = EditorStyle(13, kYellow, A::Center);
    orange = EditorStyle(13, kOrange, A::Center);
    red = EditorStyle(13, kRed, A::Center);
    hostInfo = EditorStyle(13, kWhite, A::Left);
    spareLarge = EditorStyle(15, kWhite, A::Center);
}

} // namespace Morvane
