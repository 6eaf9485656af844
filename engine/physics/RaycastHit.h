#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray or a sweep hit. The references read as empty once their object is destroyed, so a hit
// kept from an earlier frame is safe to look at.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.f;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's attached rigidbody, if any
    Ref<Transform> transform;  // the rigidbody's transform, else the collider's
};

}  // namespace engine
