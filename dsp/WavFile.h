#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Morvane {

// A WAV file reduced to one value per frame (the mean of the channels), as the
// curve import needs it; writes one-channel 32-bit float files.
class WavFile {
public:
    // The largest file read; anything longer is not a curve.
    static constexpr std::uint64_t kMaxFileBytes = 0x9FFFFF;

    enum FormatTag { kPcm = 1, kIeeeFloat = 3, kExtensible = 0xFFFE };

    bool Read();
    bool Write() const;
    void SetMonoData(const double* values, int count);

    std::string path;
    int bytesPerSample = 4;
    int formatTag = kIeeeFloat;
    double sampleRate = 44100.0;
    std::uint16_t channelCount = 1;
    std::vector<double> frames;

    // Reads from bytes already in memory (the file reader and the fuzz target).
    bool ReadFromBytes(const unsigned char* data, std::uint64_t size);
    std::string HeaderAndData() const;
};

} // namespace Morvane
