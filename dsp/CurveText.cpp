/*
 * Turns curves into text, in a one-line CSV form and a C source form, and reads the CSV form back.
 * The parser collects the characters of a field across Feed calls until a comma, then EndField
 * parses and stores that field. Finish stores a last field that has no comma after it and reports
 * success.
 */
#include "dsp/CurveText.h"

#include "platform/base/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Morvane {

std::string FormatCurveText(const double* points, int count)
{
    std::string text;
    // This is a size guess of about 14 characters per value, e.g. "-0.1234567890" plus a comma.
    text.reserve(static_cast<std::size_t>(count) * 14);
    for (int i = 0; i < count; ++i) {
        if (i > 0) text.push_back(',');
        text += FormatFixed(points[i], 10);
    }
    return text;
}

std::string FormatCurveCArray(const double* points, int count, const std::string& name)
{
    std::string text = "// Morvane distortion-curve data: " + name + "\n";
    text += "double curve_data[] = { \n  /* negative part */\n  ";
    for (int i = 0; i < count; ++i) {
        text += FormatFixed(points[i], 15);
        if (i + 1 < count) text += ",";
        if ((i + 1) % 8 == 0) text += "\n  ";
        // For 512 values the marker follows value 256, right after that line's break.
        if (i + 1 == count / 2) text += "/* positive part */\n  ";
    }
    text += "}; \n";
    return text;
}

// The clamp keeps count_ within values_. A wanted of 0 makes Finish succeed without reading
// anything.
CurveTextParser::CurveTextParser(int wanted) : wanted_(std::clamp(wanted, 0, kMaxValues))
{
    field_.reserve(kMaxFieldText);
}

void CurveTextParser::EndField()
{
    const double v = ParseDouble(field_.c_str());
    // A non-finite value is still stored, but it makes Finish fail.
    if (!std::isfinite(v)) finite_ = false;
    values_[count_++] = v;
    field_.clear();
    fieldStarted_ = false;
    skippingBlanks_ = true;
}

bool CurveTextParser::Feed(const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size && count_ < wanted_; ++i) {
        const char c = data[i];
        if (c == ',') {
            EndField();
            continue;
        }
        // Blanks after the last comma still start a field. A comma at the very end starts none.
        fieldStarted_ = true;
        if (skippingBlanks_ && std::isspace(static_cast<unsigned char>(c))) continue;
        skippingBlanks_ = false;
        // Characters past the limit are dropped and the field continues.
        if (field_.size() < kMaxFieldText) field_.push_back(c);
    }
    return count_ < wanted_;
}

bool CurveTextParser::Finish()
{
    if (count_ < wanted_ && fieldStarted_) EndField();
    return count_ == wanted_ && finite_;
}

bool ParseCurveText(const char* text, std::size_t size, double* out)
{
    CurveTextParser parser;
    parser.Feed(text, size);
    // The return value of Feed is not needed, because Finish alone decides the result.
    if (!parser.Finish()) return false;
    std::copy_n(parser.values(), CurveTextParser::kMaxValues, out);
    return true;
}

} // namespace Morvane
