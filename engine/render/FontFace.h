#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One TrueType face (a .ttf, or the first face of a .ttc) read through stb_truetype.
class FontFace {
public:
    static constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;  // a CJK collection is tens of MB
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool LoadFile(const std::string& path);  // false, and an error in the log, when unusable
    const std::string& path() const { return path_; }

    bool HasGlyph(uint32_t codepoint) const;
    // Pixels per font unit for a font size in pixels per em.
    float ScaleForSize(float pixelSize) const;
    // Vertical metrics in font units: ascent above the baseline (positive), descent below
    // (negative), and the gap between lines.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int lineGap() const { return lineGap_; }
    // Advance of the codepoint in font units.
    int Advance(uint32_t codepoint) const;
    // An 8-bit coverage bitmap of the glyph at that scale; offsets are from the pen position on
    // the baseline to the bitmap's top-left corner, +Y down as stb_truetype gives them.
    std::vector<uint8_t> Rasterize(uint32_t codepoint, float scale, int& width, int& height, int& xOffset,
                                   int& yOffset) const;

private:
    struct Info;
    std::unique_ptr<Info> info_;
    std::vector<uint8_t> data_;
    std::string path_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
