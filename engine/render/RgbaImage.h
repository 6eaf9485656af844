#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// An 8-bit RGBA picture, rows from the top. Screenshots are read into it and written as PNG.
struct RgbaImage {
    static constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;  // a screenshot of a large screen, uncompressed
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    Color PixelAt(int x, int y) const;  // y from the top; out of range reads transparent black
    // Creates the folder if needed; false with an error in the log on failure.
    bool WritePng(const std::string& path) const;
    static bool ReadPng(const std::string& path, RgbaImage& out);
    // GL reads rows from the bottom; this turns them top-down in place.
    void FlipRows();
};

}  // namespace engine
