#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextStyle.h"

namespace engine {

// A glyph's quad in screen pixels (origin bottom-left, +Y up) and its area of the atlas.
struct PlacedGlyph {
    uint32_t codepoint = 0;
    Rect screen;
    Rect uv;
    int line = 0;
};

// Lays text out in a rectangle: lines break at '\n', and when wrapping, at spaces or between
// Chinese characters (which need no spaces); each line is aligned on its own and the block of
// lines is placed by the anchor's vertical part. Text that does not fit overflows the rectangle.
class TextLayout {
public:
    static std::vector<PlacedGlyph> Layout(GlyphAtlas& atlas, std::string_view utf8, const Rect& box,
                                           const TextStyle& style);
    // Width of the widest line and height of all lines, laid out within maxWidth (< 0: no limit).
    static Vector2 Measure(GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style, float maxWidth = -1.f);

    static std::vector<uint32_t> DecodeUtf8(std::string_view utf8);  // bad bytes become U+FFFD
    static bool BreaksAnywhere(uint32_t codepoint);                  // CJK ideographs, kana, fullwidth
};

}  // namespace engine
