#pragma once

#include <cstddef>
#include <string>

namespace Morvane {

// The curve's text form: every value with 10 decimals, "," between them, one line.
std::string FormatCurveText(const double* points, int count);

// The C source form of a curve, lines ending in "\n".
std::string FormatCurveCArray(const double* points, int count, const std::string& name);

// Reads comma-separated values as atof reads each field, in pieces of any
// size. A field is everything between two commas (line breaks included); a
// comma at the very end adds no field. Input after the wanted count of values
// is not looked at. Only the first kMaxFieldText characters of a field after
// its leading blanks are read, which bounds the memory for any input.
class CurveTextParser {
public:
    static constexpr int kMaxValues = 512;
    static constexpr std::size_t kMaxFieldText = 4096;

    explicit CurveTextParser(int wanted = kMaxValues);

    // Returns false once the wanted values are complete (nothing more to read).
    bool Feed(const char* data, std::size_t size);
    // True when the wanted count was reached with finite values; then values()
    // holds them. A non-finite value rejects the whole text.
    bool Finish();
    const double* values() const { return values_; }
    int count() const { return count_; }

private:
    void EndField();

    int wanted_;
    int count_ = 0;
    bool finite_ = true;
    bool fieldStarted_ = false;
    bool skippingBlanks_ = true;
    std::string field_;
    double values_[kMaxValues];
};

// Parses a whole text into out[0 .. 511]; false (out untouched) unless 512
// finite values were read.
bool ParseCurveText(const char* text, std::size_t size, double* out);

} // namespace Morvane
