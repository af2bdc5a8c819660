/*
 * Rebuilds the host info line from the plug-in's sample rate and tempo on each Render, then lets
 * the base text control draw it.
 */
#include "editor/controls/IMvHostInfoText.h"

#include "editor/controls/CaptionNumber.h"
#include "editor/interfaces/ISkarnPlugin.h"

#include <cstdio>

IMvHostInfoText::IMvHostInfoText(const IRect& rect, const IText& style, Morvane::ISkarnPlugin* plugin)
    : ITextControl(rect, style), mPlugin(plugin)
{
}

void IMvHostInfoText::SetInfo(double sampleRate, double tempo)
{
    char rate[64];
    char bpm[64];
    // Width 7 only pads. For example, 44100 becomes "44100.00" and is not cut to seven characters.
    Morvane::FormatCaptionNumber(rate, sizeof rate, sampleRate, 7, 2);
    Morvane::FormatCaptionNumber(bpm, sizeof bpm, tempo, 7, 3);
    char text[192];
    std::snprintf(text, sizeof text, "SAMPLE RATE: %s Hz    TEMPO: %s BPM", rate, bpm);
    // Cuts the line at 127 characters inside the 192-byte buffer.
    text[kInfoLength] = '\0';
    SetTextIfChanged(text);
}

bool IMvHostInfoText::Render(IGraphics& g)
{
    if (mPlugin) SetInfo(mPlugin->SampleRate(), mPlugin->HostTempo());
    return ITextControl::Render(g);
}
