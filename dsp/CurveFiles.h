#pragma once

#include <string>

namespace Morvane {

// Curve files on their own, without a distortion unit, so a caller can read or
// write them while holding nothing. Readers check everything before they
// write out: a failed read leaves out untouched and returns false.

// The first 512 values of a CSV file (the text form of a curve); false unless
// 512 finite values were read from a regular file.
bool ReadCsvCurve(const char* path, double* out);
// A WAV file's frames (channels averaged) scaled to a peak of 1, resampled to
// length points when the file has another count, and scaled to a peak of 1
// again; false for an unreadable file or a non-finite result.
bool ReadWavCurve(const char* path, double* out, int length);

// Each replaces the file atomically; false, old file kept, on failure.
bool WriteCsvCurve(const char* path, const double* points, int length);
// Mono 32-bit float at 44100 Hz, one frame per point.
bool WriteWavCurve(const char* path, const double* points, int length);
bool WriteCArrayCurve(const char* path, const double* points, int length, const std::string& name);

} // namespace Morvane
