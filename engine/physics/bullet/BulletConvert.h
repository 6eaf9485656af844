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

// Poses read back from a transform differ from what was written by rounding; smaller changes than this
// are not moves (so a resting body is not woken by its own write-back). Quaternions are compared by
// component (q and -q are the same turn): a float dot product cannot tell such small angles apart.
inline bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    const btQuaternion p = a.getRotation(), q = b.getRotation();
    const auto close = [](const btQuaternion& x, const btQuaternion& y) {
        return std::fabs(x.x() - y.x()) < 2e-6f && std::fabs(x.y() - y.y()) < 2e-6f &&
               std::fabs(x.z() - y.z()) < 2e-6f && std::fabs(x.w() - y.w()) < 2e-6f;
    };
    return close(p, q) || close(p, -q);
}

}  // namespace engine
