#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// A collider the character controller ran into during Move, delivered to OnControllerColliderHit of
// the components on the controller's object. The pointers are valid during the callback.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached rigidbody, if any
    Transform* transform = nullptr;
    Vector3 point;
    Vector3 normal;         // the surface normal at the point, facing the controller
    Vector3 moveDirection;  // direction of the part of the move that hit
    float moveLength = 0.f; // how far that part of the move went before the hit
};

}  // namespace engine
