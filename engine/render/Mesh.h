#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

// Triangles in the engine's left-handed space. Every triangle (a, b, c) is wound so that
// Cross(b - a, c - a) points out of the surface; the GL backend treats that as the front face.
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Half the diagonal of the vertices' box around the origin: a cheap culling sphere.
    float boundingRadius() const;
};

}  // namespace engine
