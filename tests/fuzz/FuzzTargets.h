#pragma once

#include <cstddef>
#include <cstdint>

// The bodies of the fuzz targets, shared by the libFuzzer drivers and the
// test that replays the seed corpus.
int FuzzCurveText(const std::uint8_t* data, std::size_t size);
int FuzzWavFile(const std::uint8_t* data, std::size_t size);
