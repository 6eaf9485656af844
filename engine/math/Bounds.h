#pragma once
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned box. Faces count as inside for Contains and Intersects.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetSize(Vector3 size) { extents = size * 0.5f; }
    void SetMinMax(Vector3 min, Vector3 max);

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount);  // grows the size (not the extents) by amount on every axis
    void Expand(Vector3 amount);

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const;  // the point itself when inside
    float SqrDistance(Vector3 point) const;     // 0 when inside
    // Hit distance along the ray (0 when the ray starts inside); false if the ray misses.
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;

    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
    bool operator!=(const Bounds& o) const { return !(*this == o); }
};

}  // namespace engine
