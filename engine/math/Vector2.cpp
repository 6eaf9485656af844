/*
 * Defines the Vector2 operations that need Mathf or the full Vector3 type, which the header only
 * forward-declares.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

// From (0, 0) towards (3, 4) with a delta of 2, 25 exceeds 4, so the result is (0.6, 0.8) * 2 =
// (1.2, 1.6). A negative delta moves away from the target.
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    // Equal points must return here, or the division below would be by zero.
    if (sqrDistance == 0.f || (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrLength) * maxLength;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    if (from.sqrMagnitude() * to.sqrMagnitude() < 1e-30f) return 0.f;
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(Mathf::Abs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

// The sign comes from the 2D cross product: (1, 0) to (0, 1) gives cross = 1, hence +90.
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    const float cross = from.x * to.y - from.y * to.x;
    return Angle(from, to) * Mathf::Sign(cross);
}

}  // namespace engine
