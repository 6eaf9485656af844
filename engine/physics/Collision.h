#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact, seen from the receiving object: the normal points from the other collider
// toward this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.f;  // negative while the two shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact between two colliders, delivered to OnCollisionEnter/OnCollisionExit of the components on
// both objects. Everything is about the *other* side; the pointers are valid during the callback.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's attached rigidbody, if any
    Transform* transform = nullptr;  // the rigidbody's transform, else the collider's
    // The other body's velocity minus ours, as they were just before the step that made the contact:
    // its length is the impact speed.
    Vector3 relativeVelocity;
    Vector3 impulse;  // the total impulse the solver applied to this side over the step
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
