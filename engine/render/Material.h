#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

// Procedural patterns over the surface position in metres, so maps built from boxes read as
// places without any image files. Each is baked once into a filtered image (PatternTexture)
// that the mesh shader samples.
enum class ProceduralTexture { None, Wood, Plaster, Concrete, Grass, Metal, Tiles, Brick, Checker };

const char* ToString(ProceduralTexture texture);
std::optional<ProceduralTexture> ParseProceduralTexture(std::string_view name);

// How a surface looks: base colour (alpha below 1 draws it blended, after the opaque surfaces),
// a second colour for its pattern, emission added after lighting, and a shininess.
struct Material {
    std::string name;
    Color color = Color{0.8f, 0.8f, 0.8f, 1.f};
    Color color2 = Color{0.5f, 0.5f, 0.5f, 1.f};
    Color emission = Color::black();
    ProceduralTexture texture = ProceduralTexture::None;
    float textureScale = 1.f;  // pattern repeats per metre are multiplied by this
    float smoothness = 0.2f;   // 0 matte .. 1 polished
    bool unlit = false;        // colour and emission only: screens, sky cards, glowing signs

    bool transparent() const { return color.a < 0.999f; }
};

}  // namespace engine
