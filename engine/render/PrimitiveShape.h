#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {

enum class PrimitiveType { Box, Plane, Quad, Cylinder, Sphere, Capsule };

const char* ToString(PrimitiveType type);
std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name);

// A primitive and its dimensions in metres, centred on the object's origin:
//   Box      size = (width, height, depth)
//   Plane    size = (width, 0, depth), facing +Y
//   Quad     size = (width, height, 0), facing -Z (towards a camera looking along +Z)
//   Cylinder size = (diameter, height, diameter), axis +Y
//   Sphere   size = (diameter, diameter, diameter)
//   Capsule  size = (diameter, height, diameter), axis +Y, height includes the caps
struct PrimitiveShape {
    PrimitiveType type = PrimitiveType::Box;
    Vector3 size = Vector3::one();

    bool operator==(const PrimitiveShape& o) const { return type == o.type && size == o.size; }
};

}  // namespace engine
