#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Material.h"

namespace engine {

// A material's procedural pattern baked once into a repeating, mip-mapped two-channel image, so
// the mesh shader reads it with one trilinear lookup instead of computing noise per fragment,
// and small details (mortar lines, grout, pits) fade into their average at a distance instead of
// shimmering.
//
// Every pattern repeats over a tile measured in pattern units (metres times the material's
// textureScale); its noise wraps on that tile, so the image tiles without a seam. Each texel
// holds two bytes: how much of the material's second colour shows (0..1), and the pattern's
// shininess multiplier divided by kMaxShine.
struct PatternTexture {
    static constexpr float kMaxShine = 2.f;

    struct Sample {
        float amount = 0.f;  // share of color2, 0..1
        float shine = 1.f;   // multiplies the specular strength
    };
    struct Level {
        int width = 0, height = 0;
        std::vector<uint8_t> texels;  // width * height pairs (amount, shine), bottom row first

        uint8_t amount(int x, int y) const { return texels[static_cast<size_t>((y * width + x) * 2)]; }
        uint8_t shine(int x, int y) const { return texels[static_cast<size_t>((y * width + x) * 2 + 1)]; }
    };

    ProceduralTexture pattern = ProceduralTexture::None;
    Vector2 tileSize;           // pattern units the image spans
    std::vector<Level> levels;  // full mip chain: level 0, then halves down to 1 x 1

    // The pattern at a point of the surface, in pattern units.
    static Sample Evaluate(ProceduralTexture pattern, Vector2 q);
    static Vector2 TileSizeOf(ProceduralTexture pattern);
    // Level 0 is the pattern at every texel centre; each further level averages 2 x 2 texels of
    // the one above. None bakes to an empty chain.
    static PatternTexture Bake(ProceduralTexture pattern);
};

}  // namespace engine
