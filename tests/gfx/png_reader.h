#pragma once
// Reads PNG files back for the export tests.
#include <cstdint>
#include <string>
#include <vector>

namespace vel::test {

struct PngImage {
    int width = 0;
    int height = 0;
    int channels = 0; // as stored in the file
    std::vector<uint8_t> rgba;
};

// False when the file cannot be read or decoded.
bool readPng(const std::string& path, PngImage& image);

} // namespace vel::test
