/*
 * Converts a list of UI commands into unindexed triangles that sample one glyph atlas. Build runs
 * BuildOnce, which walks the commands in order: a rectangle becomes one quad using the atlas's
 * white area, and text goes through TextLayout for one quad per placed glyph. AddQuad clips each
 * quad and appends six vertices if anything is left, so command order is kept in the output.
 * Laying out text can restart the atlas, so Build compares generations and may do the work twice.
 */
#include "engine/render/UiBatcher.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/render/TextLayout.h"

namespace engine {

namespace {

// Rounds to nearest: 0.5 becomes 128. Clamping first keeps the result within a byte.
uint8_t Channel(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); }

// The defaults describe a text glyph, shape 0; sprites get their values from SpriteStyle.
struct QuadStyle {
    float shape = 0.f;
    float parameter = 0.f;
    float aspect = 1.f;
    float rotation = 0.f;
    float fillMode = 0.f, fillAmount = 1.f, fillOrigin = 1.f;
};

// Appends a quad (two triangles). The atlas's v grows downwards while screen y grows upwards, so
// the quad's top edge takes uv.y. Clipping cuts the UV and sprite coordinates in proportion.
void AddQuad(std::vector<UiVertex>& out, Rect screen, Rect uv, const Color& color, const QuadStyle& style,
             const UiDrawList::Command& command) {
    Rect local{0.f, 0.f, 1.f, 1.f};
    if (command.clipped) {
        const Rect& clip = command.clip;
        const float x0 = std::max(screen.xMin(), clip.xMin()), x1 = std::min(screen.xMax(), clip.xMax());
        const float y0 = std::max(screen.yMin(), clip.yMin()), y1 = std::min(screen.yMax(), clip.yMax());
        // Anything past this point overlaps by a positive width and height, so the divisions below
        // cannot hit a zero-sized screen rect.
        if (x0 >= x1 || y0 >= y1) return;
        const float fx0 = (x0 - screen.xMin()) / screen.width, fx1 = (x1 - screen.xMin()) / screen.width;
        const float fy0 = (y0 - screen.yMin()) / screen.height, fy1 = (y1 - screen.yMin()) / screen.height;
        // v is flipped: keeping only the lower half of a quad gives fy0 = 0 and fy1 = 0.5, so uv.y
        // moves down by half the height.
        uv = Rect{uv.x + fx0 * uv.width, uv.y + (1.f - fy1) * uv.height, (fx1 - fx0) * uv.width, (fy1 - fy0) * uv.height};
        local = Rect::MinMaxRect(fx0, fy0, fx1, fy1);
        screen = Rect::MinMaxRect(x0, y0, x1, y1);
    }
    const uint8_t r = Channel(color.r), g = Channel(color.g), b = Channel(color.b), a = Channel(color.a);
    auto corner = [&](float sx, float sy, float u, float v, float lx, float ly) {
        return UiVertex{sx, sy, u, v, r, g, b, a, lx, ly, style.shape, style.parameter, style.aspect, style.rotation,
                        style.fillMode, style.fillAmount, style.fillOrigin};
    };
    const UiVertex bottomLeft = corner(screen.xMin(), screen.yMin(), uv.xMin(), uv.yMax(), local.xMin(), local.yMin());
    const UiVertex bottomRight = corner(screen.xMax(), screen.yMin(), uv.xMax(), uv.yMax(), local.xMax(), local.yMin());
    const UiVertex topRight = corner(screen.xMax(), screen.yMax(), uv.xMax(), uv.yMin(), local.xMax(), local.yMax());
    const UiVertex topLeft = corner(screen.xMin(), screen.yMax(), uv.xMin(), uv.yMin(), local.xMin(), local.yMax());
    // Both triangles share the diagonal from bottomLeft to topRight and wind counter-clockwise
    // with y up.
    out.insert(out.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
}

QuadStyle SpriteStyle(const UiDrawList::Command& command, const Rect& r) {
    const UiSprite& s = command.sprite;
    QuadStyle style;
    style.shape = s.shape < 0 ? 1.f : static_cast<float>(s.shape + 1);
    style.parameter = s.parameter;
    // Taken from the unclipped rectangle, so a half-hidden sprite keeps its proportions.
    style.aspect = r.height > 0.f ? r.width / r.height : 1.f;
    style.rotation = s.rotation;
    style.fillMode = static_cast<float>(s.fillMode);
    style.fillAmount = Mathf::Clamp01(s.fillAmount);
    // The +1 leaves room for a sign on origin 0: clockwise gives 1, counter-clockwise -1.
    style.fillOrigin = static_cast<float>(s.fillOrigin + 1) * (s.fillClockwise ? 1.f : -1.f);
    return style;
}

void BuildOnce(const UiDrawList& list, GlyphAtlas& atlas, std::vector<UiVertex>& out) {
    for (const UiDrawList::Command& command : list.commands()) {
        if (command.kind == UiDrawList::Command::Kind::Rect) {
            const Rect r = Rect::MinMaxRect(command.rect.xMin(), command.rect.yMin(), command.rect.xMax(), command.rect.yMax());
            AddQuad(out, r, atlas.whiteUV(), command.color, SpriteStyle(command, r), command);
            continue;
        }
        for (const PlacedGlyph& glyph : TextLayout::Layout(atlas, command.text, command.rect, command.style))
            AddQuad(out, glyph.screen, glyph.uv, command.color, QuadStyle{}, command);
    }
}

}  // namespace

std::vector<UiVertex> UiBatcher::Build(const UiDrawList& list, GlyphAtlas& atlas) {
    std::vector<UiVertex> out;
    const int generation = atlas.generation();
    BuildOnce(list, atlas, out);
    if (atlas.generation() != generation) {  // the atlas started again mid-frame: earlier UVs are stale
        // AddQuad only appends, so without the clear the stale quads would stay in front of the
        // new ones.
        out.clear();
        BuildOnce(list, atlas, out);
    }
    return out;
}

}  // namespace engine
