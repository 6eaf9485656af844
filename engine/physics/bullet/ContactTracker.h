#pragma once
// Internal to engine/physics: trigger and collision callbacks from Bullet's contact manifolds.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class Component;
class Rigidbody;

// After each step, compares the pairs of colliders that touch now with those of the step before and
// delivers enter, stay and exit callbacks to the components of both objects (and of the rigidbody
// objects that carry them). A pair touches while its manifold holds a point at (or below) zero
// distance: a trigger pair while the volumes overlap, a solid pair while they are in contact.
class ContactTracker {
public:
    // What one step's manifolds said about a pair; `a` has the smaller instance id.
    struct Touch {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        Vector3 velocityA, velocityB;
        Vector3 impulseOnA;
        std::vector<ContactPoint> pointsForA;  // normals toward a
    };

    void BeginStep();
    Touch& TouchOf(Collider& a, Collider& b);  // in this step's list, created on first use
    // Delivers the callbacks for the differences with the previous step.
    void Deliver();
    // Drops every pair with this collider without callbacks (it is going away).
    void Forget(const Collider& collider);

private:
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
    };
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    struct Event {
        Kind kind;
        Ref<Collider> self, other;
        Collision collision;
    };
    static std::uint64_t Key(const Collider& a, const Collider& b);
    static void AddBothSides(std::vector<Event>& events, Kind kind, const Touch* touch, Collider& a, Collider& b);
    void Send(Event& event);

    std::unordered_map<std::uint64_t, Touch> current_;
    std::unordered_map<std::uint64_t, Pair> previous_;
    std::vector<std::uint64_t> order_;          // current pairs in the order first seen
    std::vector<std::uint64_t> previousOrder_;  // previous pairs in that order, for a stable exit order
    // Send's copies of a listener's components, one per nesting level (a callback may step again).
    std::vector<std::vector<Ref<Component>>> buffers_;
    size_t depth_ = 0;
};

}  // namespace engine
