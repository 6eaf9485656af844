#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// One corner of a UI triangle: screen pixels (origin bottom-left), atlas UV, colour 0..255, and
// for sprites the corner's place in the sprite (0..1 from its bottom-left) with the shape data the
// UI shader draws it from. `shape` is 0 for text (atlas coverage), 1 for a plain rectangle, and
// SpriteShape + 1 otherwise; fillOrigin is (origin + 1), negative for counter-clockwise.
struct UiVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
    float localX, localY;
    float shape;
    float parameter;
    float aspect;  // sprite width / height
    float rotation;
    float fillMode;
    float fillAmount;
    float fillOrigin;
};

// Turns a frame's UI commands into one triangle list over the glyph atlas, so the whole UI is a
// single draw call. Clipping is done here on the quads themselves (positions, UVs and sprite
// coordinates cut together), which keeps the backends free of scissor state.
class UiBatcher {
public:
    static std::vector<UiVertex> Build(const UiDrawList& list, GlyphAtlas& atlas);
};

}  // namespace engine
