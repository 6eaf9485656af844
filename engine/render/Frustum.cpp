#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Matrix4x4& m) {
    // Each plane is row 3 plus or minus row 0, 1 or 2 of the clip transform.
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const Vector3 n = rows[i].xyz();
        const float length = n.magnitude();
        planes_[i] = length > 0.f ? Plane{n / length, rows[i].w / length} : Plane{Vector3::zero(), 1.f};
    }
}

bool Frustum::IntersectsSphere(Vector3 centre, float radius) const {
    for (const Plane& p : planes_)
        if (Vector3::Dot(p.normal, centre) + p.distance < -radius) return false;
    return true;
}

}  // namespace engine
