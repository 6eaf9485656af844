/*
 * Generates vertex and index lists for the primitive shapes, centred on the origin. Build picks a
 * generator from the shape's type and turns full sizes into the radii the round shapes take. Flat
 * shapes are assembled from AddFace; round ones describe a bottom-to-top profile that
 * AddRevolution sweeps around +Y, and the cylinder closes its ends with AddDisc. The helpers
 * append to the mesh they are given and offset their indices by the vertices already there, so
 * several can be combined in one mesh.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Adds a flat four-corner face (corners in order round its edge).
void AddFace(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, Vector2 uvSize) {
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({a, normal, {0.f, 0.f}});
    mesh.vertices.push_back({b, normal, {0.f, uvSize.y}});
    mesh.vertices.push_back({c, normal, {uvSize.x, uvSize.y}});
    mesh.vertices.push_back({d, normal, {uvSize.x, 0.f}});
    // Keep the outward winding whatever order the caller listed the corners in.
    const bool outward = Vector3::Dot(Vector3::Cross(b - a, c - a), normal) > 0.f;
    // Arrays with static storage: a ternary over two initializer lists would leave `order`
    // pointing at temporaries that die at the end of the declaration.
    static constexpr uint32_t kOutward[] = {0, 1, 2, 0, 2, 3};
    static constexpr uint32_t kFlipped[] = {0, 2, 1, 0, 3, 2};
    // The first face of a unit box has b - a = (0, 1, 0) and c - a = (1, 1, 0), whose cross
    // product is (0, 0, -1). That opposes its normal, so it takes kFlipped.
    for (uint32_t i : outward ? kOutward : kFlipped) mesh.indices.push_back(base + i);
}

// A surface of revolution around +Y from a profile of (radius, height) points, bottom to top.
// Normals come from the profile's own normals so caps stay round.
struct ProfilePoint {
    // A radius of exactly 0 marks a pole, where AddRevolution leaves out the collapsed triangles.
    float radius;
    float y;
    float normalRadial;
    float normalY;
};

// The profile needs at least two points and segments at least 1, since both counts end up in
// divisors.
void AddRevolution(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    // The first column is repeated at the end so that u can reach 1 there; sharing vertices would
    // squeeze the whole texture backwards into the last segment.
    const int columns = segments + 1;
    for (size_t row = 0; row < profile.size(); ++row) {
        const ProfilePoint& p = profile[row];
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const float sx = std::sin(angle), cz = std::cos(angle);
            const Vector3 position{p.radius * sx, p.y, p.radius * cz};
            const Vector3 normal = Vector3{p.normalRadial * sx, p.normalY, p.normalRadial * cz}.normalized();
            // v follows the row number, not the height, so unevenly spaced rows stretch the
            // texture.
            const Vector2 uv{static_cast<float>(s) / static_cast<float>(segments),
                             static_cast<float>(row) / static_cast<float>(profile.size() - 1)};
            mesh.vertices.push_back({position, normal, uv});
        }
    }
    for (size_t row = 0; row + 1 < profile.size(); ++row) {
        for (int s = 0; s < segments; ++s) {
            // With 4 segments a row holds 5 vertices, so the first quad of the first row is a = 0,
            // b = 1, c = 5, d = 6 above base.
            const uint32_t a = base + static_cast<uint32_t>(row * columns + s);
            const uint32_t b = a + 1;
            const uint32_t c = a + static_cast<uint32_t>(columns);
            const uint32_t d = c + 1;
            // Round (towards +X from +Z) then up the profile: Cross(round, up) points outwards.
            const bool degenerateBottom = profile[row].radius == 0.f;
            // At a pole a whole row shares one position, so one triangle of each quad would have
            // no area. The exact comparison works because Sphere and Capsule store a literal 0
            // there; a computed sin(PI) is not exactly 0 in float.
            const bool degenerateTop = profile[row + 1].radius == 0.f;
            if (!degenerateBottom) mesh.indices.insert(mesh.indices.end(), {a, b, c});
            if (!degenerateTop) mesh.indices.insert(mesh.indices.end(), {b, d, c});
        }
    }
}

// The disc has its own rim vertices instead of sharing the side's, because its normals point along
// Y and the edge must shade as a hard corner.
void AddDisc(Mesh& mesh, float radius, float y, bool facingUp, int segments) {
    const auto centre = static_cast<uint32_t>(mesh.vertices.size());
    const Vector3 normal = facingUp ? Vector3::up() : Vector3::down();
    mesh.vertices.push_back({{0.f, y, 0.f}, normal, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        const float sx = std::sin(angle), cz = std::cos(angle);
        mesh.vertices.push_back({{radius * sx, y, radius * cz}, normal, {0.5f + 0.5f * sx, 0.5f + 0.5f * cz}});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
        // Rim points run from +Z towards +X, so centre, a, a + 1 faces up, and swapping the last
        // two faces down.
        if (facingUp)
            mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
        else
            mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
    }
}

}  // namespace

Mesh Primitives::Build(const PrimitiveShape& shape) {
    const Vector3 s = shape.size;
    switch (shape.type) {
        case PrimitiveType::Box: return Box(s);
        case PrimitiveType::Plane: return Plane(s.x, s.z);
        case PrimitiveType::Quad: return Quad(s.x, s.y);
        case PrimitiveType::Cylinder: return Cylinder(s.x * 0.5f, s.y);
        case PrimitiveType::Sphere: return Sphere(s.x * 0.5f);
        case PrimitiveType::Capsule: return Capsule(s.x * 0.5f, s.y);
    }
    return Box(s);
}

// Each face gets four vertices of its own, 24 in all, because a corner needs a different normal
// for each of the three faces meeting there.
Mesh Primitives::Box(Vector3 size) {
    Mesh mesh;
    const Vector3 h = size * 0.5f;
    const float x = h.x, y = h.y, z = h.z;
    AddFace(mesh, {-x, -y, z}, {-x, y, z}, {x, y, z}, {x, -y, z}, Vector3::forward(), {size.x, size.y});
    AddFace(mesh, {x, -y, -z}, {x, y, -z}, {-x, y, -z}, {-x, -y, -z}, Vector3::back(), {size.x, size.y});
    AddFace(mesh, {x, -y, z}, {x, y, z}, {x, y, -z}, {x, -y, -z}, Vector3::right(), {size.z, size.y});
    AddFace(mesh, {-x, -y, -z}, {-x, y, -z}, {-x, y, z}, {-x, -y, z}, Vector3::left(), {size.z, size.y});
    AddFace(mesh, {-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}, Vector3::up(), {size.x, size.z});
    AddFace(mesh, {-x, -y, z}, {x, -y, z}, {x, -y, -z}, {-x, -y, -z}, Vector3::down(), {size.x, size.z});
    return mesh;
}

Mesh Primitives::Plane(float width, float depth) {
    Mesh mesh;
    const float x = width * 0.5f, z = depth * 0.5f;
    AddFace(mesh, {-x, 0.f, -z}, {x, 0.f, -z}, {x, 0.f, z}, {-x, 0.f, z}, Vector3::up(), {width, depth});
    return mesh;
}

Mesh Primitives::Quad(float width, float height) {
    Mesh mesh;
    const float x = width * 0.5f, y = height * 0.5f;
    AddFace(mesh, {x, -y, 0.f}, {x, y, 0.f}, {-x, y, 0.f}, {-x, -y, 0.f}, Vector3::back(), {width, height});
    return mesh;
}

Mesh Primitives::Cylinder(float radius, float height, int segments) {
    Mesh mesh;
    const float h = height * 0.5f;
    // Both profile points carry a purely radial normal, so the side shades as round but straight
    // from bottom to top.
    AddRevolution(mesh, {{radius, -h, 1.f, 0.f}, {radius, h, 1.f, 0.f}}, segments);
    AddDisc(mesh, radius, h, true, segments);
    AddDisc(mesh, radius, -h, false, segments);
    return mesh;
}

Mesh Primitives::Sphere(float radius, int segments, int rings) {
    Mesh mesh;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        const float polar = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the bottom
        const float radial = std::sin(polar), vertical = -std::cos(polar);
        // The poles get a literal 0 radius for AddRevolution's test. The normal is the unit
        // direction from the centre, independent of the radius.
        profile.push_back({r == 0 || r == rings ? 0.f : radius * radial, radius * vertical, radial, vertical});
    }
    AddRevolution(mesh, profile, segments);
    return mesh;
}

Mesh Primitives::Capsule(float radius, float height, int segments, int capRings) {
    Mesh mesh;
    // Half the straight section's length. Radius 0.5 and height 2 give 0.5, putting the poles at
    // -1 and 1. A height below the diameter clamps to 0, which yields a sphere taller than the
    // requested height.
    const float halfCylinder = std::max(0.f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= capRings; ++r) {  // bottom cap, from the pole to the equator
        const float polar = 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(capRings);
        const float radial = std::sin(polar), vertical = -std::cos(polar);
        profile.push_back({r == 0 ? 0.f : radius * radial, -halfCylinder + radius * vertical, radial, vertical});
    }
    // The equator is written a second time, now at +halfCylinder. The band between the two equator
    // rows forms the straight side, so it needs no step of its own.
    for (int r = 0; r <= capRings; ++r) {  // top cap, from the equator to the pole
        const float polar = 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(capRings);
        const float radial = std::cos(polar), vertical = std::sin(polar);
        profile.push_back({r == capRings ? 0.f : radius * radial, halfCylinder + radius * vertical, radial, vertical});
    }
    AddRevolution(mesh, profile, segments);
    return mesh;
}

}  // namespace engine
