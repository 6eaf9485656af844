#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

// The six planes of a view-projection matrix (GL clip space), for sphere culling.
class Frustum {
public:
    explicit Frustum(const Matrix4x4& viewProjection);
    bool IntersectsSphere(Vector3 centre, float radius) const;

private:
    struct Plane {
        Vector3 normal;
        float distance;
    };
    Plane planes_[6];
};

}  // namespace engine
