/*
 * Rasterises glyphs on first request and packs them into one square 8-bit image. Get looks in the
 * cache, picks a face, draws the bitmap, asks Place for a spot and copies the pixels there. Place
 * fills shelves from left to right and top to bottom and frees nothing singly; when no room is
 * left, Get empties the whole atlas and raises the generation, so a user holding UVs has to
 * compare generation() and fetch its glyphs again.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kWhiteBlock = 4;
constexpr int kPadding = 1;
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 256;

// Packs the codepoint into the low 32 bits, the size above it and bold into bit 63. Sizes stop at
// 256, so they cannot reach the bold bit.
uint64_t Key(uint32_t codepoint, int pixelSize, bool bold) {
    return (static_cast<uint64_t>(bold) << 63) | (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
}

// A probe by name only: opening a FIFO to see would wait for a writer. FontFace reads it, capped.
bool Readable(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

GlyphAtlas::GlyphAtlas(int size) : size_(size), pixels_(static_cast<size_t>(size * size), 0) { Clear(); }

// Drops the cache along with the pixels, which also ends the life of references Get handed out.
// The first shelf starts right of the white block: x 5, y 0, height 4. The generation is left to
// Get, so construction does not count as a restart.
void GlyphAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x) pixels_[static_cast<size_t>(y * size_ + x)] = 255;
    glyphs_.clear();
    shelfX_ = kWhiteBlock + kPadding;
    shelfY_ = 0;
    shelfHeight_ = kWhiteBlock;
    ++revision_;
}

// Call order is fallback order, and a file that fails to load leaves the chain as it was.
bool GlyphAtlas::AddFace(const std::string& path) {
    auto face = std::make_unique<FontFace>();
    if (!face->LoadFile(path)) return false;
    faces_.push_back(std::move(face));
    return true;
}

bool GlyphAtlas::SetBoldFace(const std::string& path) {
    auto face = std::make_unique<FontFace>();
    if (!face->LoadFile(path)) return false;
    boldFace_ = std::move(face);
    return true;
}

void GlyphAtlas::AddDefaultFaces() {
    struct Candidate {
        const char* file;
        const char* systemFolder;
    };
    const Candidate candidates[] = {{"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu"},
                                    {"wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy"}};
    const char* overrideDir = std::getenv("MORLATCH_FONT_DIR");
    auto pathOf = [&](const Candidate& c) {
        // Decided per file: a font the override folder lacks still comes from the system folder.
        if (overrideDir && *overrideDir && Readable(std::string(overrideDir) + "/" + c.file))
            return std::string(overrideDir) + "/" + c.file;
        return std::string(c.systemFolder) + "/" + c.file;
    };
    for (const Candidate& c : candidates) AddFace(pathOf(c));  // logs when missing; text falls back to the others
    const Candidate bold{"DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu"};
    if (Readable(pathOf(bold))) SetBoldFace(pathOf(bold));  // without it bold text is drawn regular
}

int GlyphAtlas::FaceFor(uint32_t codepoint) const {
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i]->HasGlyph(codepoint)) return static_cast<int>(i);
    return -1;
}

Rect GlyphAtlas::whiteUV() const {
    const float texel = 1.f / static_cast<float>(size_);
    // Inset by one texel on each side, leaving the inner 2 x 2 of the 4 x 4 block, so filtered
    // sampling does not pick up neighbouring texels.
    return Rect{texel, texel, texel * (kWhiteBlock - 2), texel * (kWhiteBlock - 2)};
}

LineMetrics GlyphAtlas::Metrics(int pixelSize) const {
    if (faces_.empty()) return {};
    const FontFace& face = *faces_.front();
    const float scale = face.ScaleForSize(static_cast<float>(pixelSize));
    LineMetrics m;
    m.ascent = static_cast<float>(face.ascent()) * scale;
    // Font descent is negative below the baseline; LineMetrics wants it positive.
    m.descent = static_cast<float>(-face.descent()) * scale;
    m.lineHeight = static_cast<float>(face.ascent() - face.descent() + face.lineGap()) * scale;
    return m;
}

// Each bitmap reserves one spare texel to its right and below. In an atlas of 1024, a 30 x 40
// glyph placed first lands at (5, 0) and the next one starts at x 36; once a row is full, the next
// shelf begins at y 41 if 40 was its tallest.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    if (width + kPadding > size_ || height + kPadding > size_) return false;
    if (shelfX_ + width + kPadding > size_) {  // next shelf
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const Glyph& GlyphAtlas::Get(uint32_t codepoint, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // Without a bold face, bold and regular requests share one cache entry.
    bold = bold && boldFace_;
    if (auto it = glyphs_.find(Key(codepoint, pixelSize, bold)); it != glyphs_.end()) return it->second;
    if (faces_.empty()) return empty_;

    const FontFace* chosen = bold && boldFace_->HasGlyph(codepoint) ? boldFace_.get() : nullptr;
    uint32_t drawn = codepoint;
    if (!chosen) {
        int faceIndex = FaceFor(codepoint);
        if (faceIndex < 0) {  // nothing has it: a question mark says so without breaking the line
            faceIndex = 0;
            drawn = '?';
        }
        chosen = faces_[static_cast<size_t>(faceIndex)].get();
    }
    const FontFace& face = *chosen;
    const float scale = face.ScaleForSize(static_cast<float>(pixelSize));
    Glyph glyph;
    glyph.advance = static_cast<float>(face.Advance(drawn)) * scale;
    std::vector<uint8_t> bitmap = face.Rasterize(drawn, scale, glyph.width, glyph.height, glyph.xOffset, glyph.yOffset);

    int x = 0, y = 0;
    // Glyphs with no pixels, such as a space, skip placement and keep only their advance.
    if (glyph.width > 0 && !Place(glyph.width, glyph.height, x, y)) {
        if (!warnedFull_) {
            Log::Warning("GlyphAtlas: full; starting again (text of many sizes at once?)");
            warnedFull_ = true;
        }
        Clear();
        ++generation_;
        // A bitmap too large even for the empty atlas is cached without pixels, so text still
        // advances past it.
        if (!Place(glyph.width, glyph.height, x, y)) glyph.width = glyph.height = 0;
    }
    if (glyph.width > 0) {
        for (int row = 0; row < glyph.height; ++row)
            std::copy_n(bitmap.begin() + row * glyph.width, glyph.width,
                        pixels_.begin() + static_cast<long>((y + row) * size_ + x));
        const float inv = 1.f / static_cast<float>(size_);
        glyph.uv = Rect{static_cast<float>(x) * inv, static_cast<float>(y) * inv,
                        static_cast<float>(glyph.width) * inv, static_cast<float>(glyph.height) * inv};
        // Raised after the copy, so a user comparing revision() knows to upload the pixels again.
        ++revision_;
    }
    // Cached under the requested codepoint even when '?' was drawn, so the face search is not
    // repeated. The reference survives later insertions, as unordered_map elements do not move,
    // but not a Clear.
    return glyphs_.emplace(Key(codepoint, pixelSize, bold), glyph).first->second;
}

}  // namespace engine
