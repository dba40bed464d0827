#pragma once

#include "engine/math/Color.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace dh {

// 8-bit RGBA pixels, top row first (as image files store them).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes

    // (x, y) from the top-left; out of range reads as transparent black.
    Color At(int x, int y) const;
};

// Writes a PNG file; false, with a log line, when it cannot.
bool WritePng(const PixelImage& image, const std::filesystem::path& file);

} // namespace dh
