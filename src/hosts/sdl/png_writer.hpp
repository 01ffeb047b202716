#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// An 8-bit RGB picture, three bytes a pixel, row by row.
struct RgbPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Bytes;
};

// Writes the picture as a PNG to an open file; empty on success, otherwise what went wrong.
std::string writePng(std::FILE* file, const RgbPicture& picture);
