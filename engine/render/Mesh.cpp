/*
 * Measures the farthest vertex's distance from the origin; an empty mesh gives 0.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

float Mesh::boundingRadius() const {
    float radius = 0.f;
    for (const MeshVertex& v : vertices) radius = std::max(radius, v.position.magnitude());
    return radius;
}

}  // namespace engine
