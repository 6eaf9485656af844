#pragma once
// Internal to engine/physics: conversions between the engine's math types and Bullet's.
#include <LinearMath/btQuaternion.h>
#include <cmath>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

inline btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 ToEngine(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion ToEngine(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// A world or local placement in the engine's types: cheap to compare, unlike a btTransform whose
// rotation is a matrix.
struct Pose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
};

inline btTransform ToBullet(const Pose& pose) { return ToBullet(pose.position, pose.rotation); }
inline Pose ToPose(const btTransform& t) { return {ToEngine(t.getOrigin()), ToEngine(t.getRotation())}; }
// `local` relative to `parent`, both in world space.
inline Pose Relative(const Pose& parent, const Pose& child) {
    const Quaternion inverse = Quaternion::Inverse(parent.rotation);
    return {inverse * (child.position - parent.position), inverse * child.rotation};
}

// Poses read back from a transform differ from what was written by rounding; smaller changes than this
// are not moves (so a resting body is not woken by its own write-back). Quaternions are compared by
// component (q and -q are the same turn).
inline bool SamePose(const Pose& a, const Pose& b) {
    if ((a.position - b.position).sqrMagnitude() > 1e-10f) return false;
    const Quaternion& p = a.rotation;
    const Quaternion& q = b.rotation;
    const auto close = [](float x0, float y0, float z0, float w0, float x1, float y1, float z1, float w1) {
        return std::fabs(x0 - x1) < 2e-6f && std::fabs(y0 - y1) < 2e-6f && std::fabs(z0 - z1) < 2e-6f &&
               std::fabs(w0 - w1) < 2e-6f;
    };
    return close(p.x, p.y, p.z, p.w, q.x, q.y, q.z, q.w) || close(p.x, p.y, p.z, p.w, -q.x, -q.y, -q.z, -q.w);
}

}  // namespace engine
