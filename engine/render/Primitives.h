#pragma once
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveShape.h"

namespace engine {

// Builds the primitive meshes at their real size (see PrimitiveShape for the axes), so a
// procedural texture keeps its scale in metres whatever the shape's dimensions.
class Primitives {
public:
    static Mesh Build(const PrimitiveShape& shape);

    static Mesh Box(Vector3 size);
    static Mesh Plane(float width, float depth);
    static Mesh Quad(float width, float height);
    static Mesh Cylinder(float radius, float height, int segments = 24);
    static Mesh Sphere(float radius, int segments = 24, int rings = 16);
    static Mesh Capsule(float radius, float height, int segments = 24, int capRings = 8);
};

}  // namespace engine
