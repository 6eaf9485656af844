#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/PrimitiveShape.h"

namespace engine {

// An object's visual "shape" section in scene data: one primitive with its dimensions in metres
// and a material name, the same numbers its collider uses:
//   { "box": [w, h, d] }  { "plane": [w, d] }  { "quad": [w, h] }
//   { "sphere": radius }  { "cylinder": [radius, height] }  { "capsule": [radius, height] }
// plus "material": "name". Reading is separate from the loader so tools can use it.
struct ShapeSection {
    PrimitiveShape shape;
    std::string material;

    // False with a message naming the key at fault.
    static bool Parse(const nlohmann::json& section, ShapeSection& out, std::string& error);
};

}  // namespace engine
