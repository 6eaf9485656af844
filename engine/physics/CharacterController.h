#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Which sides of the controller touched something during the last Move.
enum class CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool Any(CollisionFlags flags) { return flags != CollisionFlags::None; }

// An upright capsule moved by game code with Move: it sweeps through the world, slides along what it
// meets, climbs steps up to `stepOffset` and walkable slopes up to `slopeLimit`, and keeps `skinWidth`
// away from surfaces. It is not simulated: gravity is the caller's job, and it pushes nothing by itself
// (a game pushes rigidbodies from OnControllerColliderHit). Rigidbodies bump into it, rays hit it, and
// it sets off trigger volumes it walks into.
class CharacterController : public Collider {
public:
    float height = 2.f;        // end to end, including the caps
    float radius = 0.5f;
    float stepOffset = 0.3f;   // the highest step climbed without jumping
    float slopeLimit = 45.f;   // degrees: steeper surfaces are walls
    float skinWidth = 0.08f;   // gap kept between the capsule and what it touches

    // Moves by `motion` (metres, world space) as far as the world allows and reports which sides
    // touched something. Does nothing (with a warning) while the controller is disabled or inactive.
    CollisionFlags Move(Vector3 motion);
    // Moves by speed × the frame time (its vertical part ignored) while gravity pulls the controller
    // down, faster the longer it falls; true when grounded afterwards.
    bool SimpleMove(Vector3 speed);

    bool isGrounded() const { return Any(collisionFlags_ & CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    // The displacement of the last Move divided by the frame time.
    Vector3 velocity() const { return velocity_; }

    bool DescribeShape(Shape& shape, std::string& problem) const override;
    const char* typeName() const override { return "CharacterController"; }

    void OnEnable() override;

private:
    friend struct PhysicsAccess;
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0.f;  // SimpleMove's gravity, accumulated while in the air
    bool warnedInactive_ = false;
};

}  // namespace engine
