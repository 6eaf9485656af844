#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/FontFace.h"

namespace engine {

// A glyph placed in the atlas. Offsets are in pixels from the pen position on the baseline to
// the bitmap's top-left corner (+Y down); uv is the glyph's area of the atlas (0..1, v down).
struct Glyph {
    Rect uv;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    float advance = 0.f;
};

struct LineMetrics {
    float ascent = 0.f;      // pixels above the baseline
    float descent = 0.f;     // pixels below it (positive)
    float lineHeight = 0.f;  // baseline to baseline
};

// One 8-bit texture holding every glyph drawn so far at the sizes asked for, rasterised on
// demand from a chain of faces: each codepoint comes from the first face that has it (DejaVu
// Sans for Latin and Cyrillic, WenQuanYi Micro Hei for Chinese), else a '?' of the first face.
// A small white block at the origin lets plain rectangles share the texture with text. When the
// atlas is full it starts again empty; generation() tells users their UVs are stale.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);

    bool AddFace(const std::string& path);
    // The face bold text is drawn from where it has the glyph (other glyphs come from the chain).
    bool SetBoldFace(const std::string& path);
    bool hasBoldFace() const { return boldFace_ != nullptr; }
    // DejaVu Sans then WenQuanYi Micro Hei, and DejaVu Sans Bold for bold text, from
    // $MORLATCH_FONT_DIR or /usr/share/fonts/truetype.
    void AddDefaultFaces();
    int faceCount() const { return static_cast<int>(faces_.size()); }
    // The face a codepoint is drawn from: -1 when no face has it.
    int FaceFor(uint32_t codepoint) const;

    const Glyph& Get(uint32_t codepoint, int pixelSize, bool bold = false);
    LineMetrics Metrics(int pixelSize) const;

    int size() const { return size_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    Rect whiteUV() const;
    int generation() const { return generation_; }  // bumps when the atlas starts again
    int revision() const { return revision_; }      // bumps whenever pixels change

private:
    bool Place(int width, int height, int& x, int& y);
    void Clear();

    int size_;
    std::vector<uint8_t> pixels_;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::unique_ptr<FontFace> boldFace_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    Glyph empty_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int generation_ = 0;
    int revision_ = 0;
    bool warnedFull_ = false;
};

}  // namespace engine
