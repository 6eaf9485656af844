/*
 * Turns UTF-8 text into positioned glyph quads, or only into a size. Both paths decode the bytes
 * to codepoints, let BreakLines split them using the atlas's glyph advances, and derive the block
 * height from the font metrics, so Measure and Layout agree when given the same style and width.
 * BreakLines always returns at least one line, which keeps lines.size() - 1 from wrapping round.
 * Glyph lookups go through the shared atlas, so callers that keep UVs must watch for its
 * generation changing.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Line {
    std::vector<uint32_t> codepoints;
    float width = 0.f;
};

// Greedy line filling over "pieces": a word with its trailing spaces, or one CJK character.
std::vector<Line> BreakLines(GlyphAtlas& atlas, const std::vector<uint32_t>& text, int size, bool bold, bool wrap,
                             float maxWidth) {
    std::vector<Line> lines(1);
    auto advance = [&](uint32_t c) { return atlas.Get(c, size, bold).advance; };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // The first character is taken whatever it is, even a space, so each pass moves i forward.
        size_t end = i + 1;
        if (!TextLayout::BreaksAnywhere(text[i])) {
            while (end < text.size() && text[end] != ' ' && text[end] != '\n' && !TextLayout::BreaksAnywhere(text[end]))
                ++end;
        }
        float inkWidth = 0.f;  // the piece without its trailing spaces
        for (size_t k = i; k < end; ++k) inkWidth += advance(text[k]);
        size_t spacesEnd = end;
        float spaceWidth = 0.f;
        while (spacesEnd < text.size() && text[spacesEnd] == ' ') spaceWidth += advance(text[spacesEnd++]);

        Line* line = &lines.back();
        // With advances of 10 and maxWidth 45, "ab " takes 30 and "cd" would reach 50, so it
        // starts a new line and the first shrinks to 20. An empty line accepts any piece, so an
        // overlong word overflows instead of leaving a blank line before it. The 0.01 absorbs
        // float rounding when the box is exactly as wide as the text.
        if (wrap && maxWidth >= 0.f && !line->codepoints.empty() && line->width + inkWidth > maxWidth + 0.01f) {
            // Spaces that ended the previous line do not count towards its width.
            while (!line->codepoints.empty() && line->codepoints.back() == ' ') {
                line->width -= advance(' ');
                line->codepoints.pop_back();
            }
            lines.emplace_back();
            line = &lines.back();
        }
        line->codepoints.insert(line->codepoints.end(), text.begin() + static_cast<long>(i),
                                text.begin() + static_cast<long>(spacesEnd));
        line->width += inkWidth + spaceWidth;
        i = spacesEnd;
    }
    return lines;
}

// Both rely on TextAnchor counting row by row in threes: value 5 gives column 2 and row 1, which
// Layout places right-aligned and vertically centred.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

std::vector<uint32_t> TextLayout::DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: E4 B8 AD has extra 2, so 0xE4 & 0x0F is 4,
        // and two six-bit shifts yield U+4E2D.
        uint32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence consumes just its lead byte, so decoding resumes at the next byte and
        // a valid character there is not lost.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

bool TextLayout::BreaksAnywhere(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF)     // CJK radicals, punctuation, kana, ideographs
           || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
           || (c >= 0xFF00 && c <= 0xFFEF)  // fullwidth forms
           || (c >= 0x20000 && c <= 0x2FFFF);
}

std::vector<PlacedGlyph> TextLayout::Layout(GlyphAtlas& atlas, std::string_view utf8, const Rect& box,
                                            const TextStyle& style) {
    const std::vector<uint32_t> text = DecodeUtf8(utf8);
    const std::vector<Line> lines = BreakLines(atlas, text, style.fontSize, style.bold, style.wrap, box.width);
    const LineMetrics metrics = atlas.Metrics(style.fontSize);
    const float lineHeight = metrics.lineHeight * style.lineSpacing;
    // Only the steps between lines use lineHeight: ascent 10, descent 4, lineHeight 16 and three
    // lines give 46.
    const float blockHeight = metrics.ascent + metrics.descent + lineHeight * static_cast<float>(lines.size() - 1);

    // The first baseline, from the top of the box down (screen +Y is up).
    float top = box.yMax();
    // In a box from 0 to 100 a block of 46 gets its top at 73; a block taller than the box sticks
    // out equally above and below.
    if (Row(style.alignment) == 1) top = box.yMax() - (box.height - blockHeight) * 0.5f;
    if (Row(style.alignment) == 2) top = box.yMin() + blockHeight;
    float baseline = top - metrics.ascent;

    std::vector<PlacedGlyph> placed;
    for (size_t l = 0; l < lines.size(); ++l, baseline -= lineHeight) {
        const Line& line = lines[l];
        // Lines ended by '\n' or by the end of the text still carry their trailing spaces, unlike
        // wrapped ones.
        float width = line.width;
        for (auto it = line.codepoints.rbegin(); it != line.codepoints.rend() && *it == ' '; ++it)
            width -= atlas.Get(' ', style.fontSize, style.bold).advance;  // trailing spaces do not shift alignment
        float pen = box.xMin();
        if (Column(style.alignment) == 1) pen = box.xMin() + (box.width - width) * 0.5f;
        if (Column(style.alignment) == 2) pen = box.xMax() - width;
        pen = std::floor(pen + 0.5f);  // whole pixels keep small text crisp
        // The running baseline itself stays unrounded, so rounding errors do not add up from line
        // to line.
        const float snappedBaseline = std::floor(baseline + 0.5f);
        for (uint32_t c : line.codepoints) {
            const Glyph glyph = atlas.Get(c, style.fontSize, style.bold);
            if (glyph.width > 0) {
                const float x = pen + static_cast<float>(glyph.xOffset);
                // yOffset counts downwards from the baseline, so -9 puts the top 9 pixels above
                // it.
                const float yTop = snappedBaseline - static_cast<float>(glyph.yOffset);
                placed.push_back({c, Rect{x, yTop - static_cast<float>(glyph.height), static_cast<float>(glyph.width),
                                          static_cast<float>(glyph.height)},
                                  glyph.uv, static_cast<int>(l)});
            }
            pen += glyph.advance;
        }
    }
    return placed;
}

Vector2 TextLayout::Measure(GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style, float maxWidth) {
    const std::vector<Line> lines = BreakLines(atlas, DecodeUtf8(utf8), style.fontSize, style.bold, style.wrap && maxWidth >= 0.f,
                                               maxWidth);
    const LineMetrics metrics = atlas.Metrics(style.fontSize);
    float widest = 0.f;
    for (const Line& line : lines) {
        float width = line.width;
        for (auto it = line.codepoints.rbegin(); it != line.codepoints.rend() && *it == ' '; ++it)
            width -= atlas.Get(' ', style.fontSize, style.bold).advance;
        widest = std::max(widest, width);
    }
    const float height = metrics.ascent + metrics.descent +
                         metrics.lineHeight * style.lineSpacing * static_cast<float>(lines.size() - 1);
    return {widest, height};
}

}  // namespace engine
