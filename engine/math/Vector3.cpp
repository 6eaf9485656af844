/*
 * Implements the Vector3 operations that need square roots, trigonometry or Mathf. The turning and
 * projection functions build on one another: RotateTowards uses ProjectOnPlane, which uses
 * Project. SmoothDamp keeps its state in the caller's velocity, so the same variable must be
 * passed on each step.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"

namespace engine {

Vector3 Vector3::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    // The zero test protects the division below when a negative delta rules out the second
    // condition.
    if (sqrDistance == 0.f || (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitudeDelta) {
    const float currentLength = current.magnitude();
    const float targetLength = target.magnitude();
    const float newLength = Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
    if (currentLength <= 1e-5f || targetLength <= 1e-5f)  // no direction to turn: behave like MoveTowards
        return MoveTowards(current, target, maxMagnitudeDelta);

    const Vector3 from = current / currentLength;
    const Vector3 to = target / targetLength;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN.
    const float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.f, 1.f));
    if (angle <= maxRadians) return to * newLength;

    // Turn within the plane of the two directions; for opposite ones pick any perpendicular.
    Vector3 side = ProjectOnPlane(to, from).normalized();
    // Opposite directions leave nothing after the projection. Crossing with up fails when from is
    // itself nearly vertical, so right is used then.
    if (side == zero()) {
        side = Cross(from, Mathf::Abs(from.y) < 0.99f ? up() : right()).normalized();
    }
    // from and side are perpendicular unit vectors, so this is a unit vector too: forward towards
    // right by 0.5 radians gives about (0.479, 0, 0.878).
    const Vector3 direction = from * std::cos(maxRadians) + side * std::sin(maxRadians);
    return direction * newLength;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrLength) * maxLength;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Leaves velocity untouched when no time has passed.
    if (deltaTime <= 0.f) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x): x = 1 gives 1 / 2.715, about 0.368.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);

    // The speed limit applies to the whole vector, so the path stays straight.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // Aims the spring at a nearer point when the gap is too long: maxSpeed 10 and smoothTime 0.5
    // allow 5 units.
    const Vector3 clampedTarget = current - change;

    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 result = clampedTarget + (change + temp) * decay;

    // Never pass the real target: arrive and stop instead.
    if (Dot(target - current, result - target) > 0.f) {
        result = target;
        velocity = zero();
    }
    return result;
}

// Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) onto (2, 0, 0) is
// 6 / 4 * 2 = 3 along x.
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

// A near-zero normal projects to zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

// atan2 of |cross| and dot keeps small and near-opposite angles accurate, where acos of the cosine loses
// them.
float Vector3::Angle(Vector3 from, Vector3 to) {
    if (from.sqrMagnitude() * to.sqrMagnitude() < 1e-30f) return 0.f;
    return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

// Only the sign of the dot product is used, so the length of axis does not scale the angle.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

}  // namespace engine
