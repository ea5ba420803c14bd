// SPDX-License-Identifier: MIT
#pragma once
// Entry points shared by the libFuzzer targets and the corpus replay test. Each takes any bytes
// and must neither crash nor touch memory it does not own; it returns why the outcome broke a
// rule of the code under test, or an empty string when all held.
#include <cstddef>
#include <cstdint>
#include <string>

using cFuzzEntry = std::string (*)(const std::uint8_t* data, std::size_t size);

// The bytes as an N3D file through cN3DLoader.
std::string fuzzMeshLoader(const std::uint8_t* data, std::size_t size);
// A script of reads and seeks (its length in the first byte, one byte per step) run on a file
// holding the remaining bytes through cInputFile.
std::string fuzzInputReads(const std::uint8_t* data, std::size_t size);
// The bytes as a PNG file through decodePng.
std::string fuzzPngDecode(const std::uint8_t* data, std::size_t size);
// The bytes as a file name through assetKinds and, when the platform allows the name, through
// listAssetNames on a folder holding only that file.
std::string fuzzAssetNames(const std::uint8_t* data, std::size_t size);

struct cFuzzTarget {
    const char* name;  // also the corpus folder's name under tests/fuzz/corpus
    cFuzzEntry entry;
};

inline constexpr cFuzzTarget fuzzTargets[] = {
    {"mesh_loader", fuzzMeshLoader},
    {"input_reads", fuzzInputReads},
    {"png_decode", fuzzPngDecode},
    {"asset_names", fuzzAssetNames},
};
