/*
 * Converts procedural patterns to and from their text names by searching one shared table, so both
 * directions agree.
 */
#include "engine/render/Material.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// Lookup compares values, so row order is free, but a new pattern needs a row here and a larger
// array size.
constexpr std::array<std::pair<ProceduralTexture, const char*>, 9> kNames{{
    {ProceduralTexture::None, "none"},
    {ProceduralTexture::Wood, "wood"},
    {ProceduralTexture::Plaster, "plaster"},
    {ProceduralTexture::Concrete, "concrete"},
    {ProceduralTexture::Grass, "grass"},
    {ProceduralTexture::Metal, "metal"},
    {ProceduralTexture::Tiles, "tiles"},
    {ProceduralTexture::Brick, "brick"},
    {ProceduralTexture::Checker, "checker"},
}};
}  // namespace

const char* ToString(ProceduralTexture texture) {
    for (const auto& [value, name] : kNames)
        if (value == texture) return name;
    return "none";
}

std::optional<ProceduralTexture> ParseProceduralTexture(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (name == text) return value;
    // Matching is exact and case-sensitive: "Wood" gives nullopt.
    return std::nullopt;
}

}  // namespace engine
