/*
 * Grows, queries and ray-tests a box through its min and max corners, while the box itself stores
 * a center and half size. SetMinMax turns corners back into that form, and both Encapsulate
 * overloads end there. SqrDistance measures to the point that ClosestPoint gets by clamping to the
 * corners.
 */
#include "engine/math/Bounds.h"

#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    // Corners at 1 and 5 on an axis give extents 2 and center 3.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

// Each face moves by half the amount, so Expand(2) adds 1 on either side.
void Bounds::Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }

void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

bool Bounds::Contains(Vector3 point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min(), hi = max();
    const Vector3 otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, min()), max()); }

float Bounds::SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

// Slab test: the ray is inside the box while it is inside all three pairs of parallel planes.
bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    float enter = Mathf::NegativeInfinity;
    float exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        // Dividing by a direction this close to zero would give huge or undefined distances, so
        // only the origin decides.
        if (Mathf::Abs(direction) < 1e-8f) {
            if (origin < lo[axis] || origin > hi[axis]) return false;  // parallel and outside the slab
            continue;
        }
        float t0 = (lo[axis] - origin) / direction;
        float t1 = (hi[axis] - origin) / direction;
        // A negative direction reaches the high plane first.
        if (t0 > t1) std::swap(t0, t1);
        // Keeps the latest entry and earliest exit. Spans 2..5 and 3..4 leave 3..4, while 2..5 and
        // 6..7 give enter 6 past exit 5, a miss.
        enter = Mathf::Max(enter, t0);
        exit = Mathf::Min(exit, t1);
        if (enter > exit) return false;
    }
    if (exit < 0.f) return false;  // the box is behind the ray
    // Enter is negative when the ray starts inside. The distance counts in lengths of the
    // direction vector.
    if (distance) *distance = Mathf::Max(enter, 0.f);
    return true;
}

}  // namespace engine
