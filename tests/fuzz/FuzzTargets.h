#pragma once

#include <cstddef>
#include <cstdint>

// The bodies of the fuzz targets, shared by the libFuzzer drivers and the
// test that replays the seed corpus.
int FuzzCurveText(const std::uint8_t* data, std::size_t size);
int FuzzWavFile(const std::uint8_t* data, std::size_t size);
// VST 2 program files and bank and program chunks.
int FuzzVst2Chunks(const std::uint8_t* data, std::size_t size);
// Program text files with their configuration section, loaded by the plug-in.
int FuzzProgramFile(const std::uint8_t* data, std::size_t size);
// The VST 3 state stream, restored through the module's component.
int FuzzVst3State(const std::uint8_t* data, std::size_t size);
