/*
 * Reads, writes and samples 8-bit RGBA pictures through the stb single-header libraries, whose
 * code is compiled into this translation unit. The methods share one layout: four bytes per pixel
 * and rows packed without padding, so pixel (x, y) starts at byte (y * width + x) * 4. The rgba
 * buffer must hold width * height * 4 bytes, since the methods index it without checking its size.
 */
#include "engine/render/RgbaImage.h"

#include <algorithm>
#include <filesystem>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
// Private to this file, so other modules can compile their own copy of the stb writers.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace engine {

Color RgbaImage::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

bool RgbaImage::WritePng(const std::string& path) const {
    if (empty()) {
        Log::Error("Image: nothing to write to " + path);
        return false;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // The error_code overload does not throw; if the folder cannot be made, the write below fails
    // and reports it.
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Image: cannot write " + path);
        return false;
    }
    return true;
}

bool RgbaImage::ReadPng(const std::string& path, RgbaImage& out) {
    std::string bytes, error;
    if (!ReadTextFile(path, bytes, kMaxFileBytes, error)) return false;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for RGBA whatever the file holds, so the copy below can count four
    // bytes per pixel.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return false;
    // Nothing in out changes until decoding has succeeded, so a failed read leaves the old
    // picture.
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w * h * 4));
    stbi_image_free(data);
    return true;
}

void RgbaImage::FlipRows() {
    const size_t stride = static_cast<size_t>(width) * 4;
    // An odd middle row stays put: with height 5, rows 0 and 4 swap, then 1 and 3.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba.begin() + static_cast<long>(top * stride), rgba.begin() + static_cast<long>((top + 1) * stride),
                         rgba.begin() + static_cast<long>(bottom * stride));
}

}  // namespace engine
