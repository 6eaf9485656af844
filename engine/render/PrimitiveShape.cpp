/*
 * Converts primitive types to and from their text names through one shared table, so both
 * directions agree.
 */
#include "engine/render/PrimitiveShape.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<PrimitiveType, const char*>, 6> kPrimitiveNames{{
    {PrimitiveType::Box, "box"},
    {PrimitiveType::Plane, "plane"},
    {PrimitiveType::Quad, "quad"},
    {PrimitiveType::Cylinder, "cylinder"},
    {PrimitiveType::Sphere, "sphere"},
    {PrimitiveType::Capsule, "capsule"},
}};
}  // namespace

const char* ToString(PrimitiveType type) {
    for (const auto& [value, name] : kPrimitiveNames)
        if (value == type) return name;
    // Reached just for a value missing from the table; Build in Primitives.cpp likewise falls back
    // to a box.
    return "box";
}

std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name) {
    for (const auto& [value, text] : kPrimitiveNames)
        if (name == text) return value;
    // Matching is exact, so "Box" gives nullopt.
    return std::nullopt;
}

}  // namespace engine
