/*
 * Loads a font file into memory and answers glyph queries on it through stb_truetype. Until
 * LoadFile succeeds the byte buffer is empty, and the queries return false, zero or no pixels
 * without touching the parser state. Rasterize takes the scale ScaleForSize gives and works in
 * pixels, while Advance stays in font units for the caller to scale.
 */
#include "engine/render/FontFace.h"


#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
// Kept private to this file so another module may compile stb_truetype too.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace engine {

struct FontFace::Info {
    stbtt_fontinfo font{};
};

FontFace::FontFace() : info_(std::make_unique<Info>()) {}
// Defined here because unique_ptr needs the complete Info to delete it.
FontFace::~FontFace() = default;

bool FontFace::LoadFile(const std::string& path) {
    std::string bytes, error;
    if (!ReadTextFile(path, bytes, kMaxFileBytes, error)) {
        Log::Error("Font: " + path + ": " + error);
        return false;
    }
    // stb_truetype keeps a pointer into these bytes, so data_ must not change or move while the
    // font is in use.
    data_.assign(bytes.begin(), bytes.end());
    const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) {
        Log::Error("Font: " + path + " is not a TrueType font");
        // Emptying the buffer marks the face as unloaded for the guards below.
        data_.clear();
        return false;
    }
    stbtt_GetFontVMetrics(&info_->font, &ascent_, &descent_, &lineGap_);
    path_ = path;
    return true;
}

bool FontFace::HasGlyph(uint32_t codepoint) const {
    // Glyph index 0 stands for a missing glyph.
    return !data_.empty() && stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) != 0;
}

float FontFace::ScaleForSize(float pixelSize) const {
    return data_.empty() ? 0.f : stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
}

int FontFace::Advance(uint32_t codepoint) const {
    if (data_.empty()) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(codepoint), &advance, &bearing);
    return advance;
}

std::vector<uint8_t> FontFace::Rasterize(uint32_t codepoint, float scale, int& width, int& height, int& xOffset,
                                         int& yOffset) const {
    width = height = xOffset = yOffset = 0;
    if (data_.empty()) return {};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    width = x1 - x0;
    height = y1 - y0;
    xOffset = x0;
    yOffset = y0;
    // A space, for one, has an advance but an empty box.
    if (width <= 0 || height <= 0) {
        width = height = 0;
        return {};
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
    // The stride equals the width, so rows are packed without gaps, as GlyphAtlas::Get expects.
    stbtt_MakeCodepointBitmap(&info_->font, pixels.data(), width, height, width, scale, scale,
                              static_cast<int>(codepoint));
    return pixels;
}

}  // namespace engine
