/*
 * Turns the pairs of colliders that touch in a physics step into enter, stay and exit callbacks. A
 * step calls BeginStep, then TouchOf for the pairs it finds, then Deliver, which compares current_
 * with previous_ and queues events for both sides of a pair. The order lists beside the two tables
 * fix the sequence of events. Send runs only after the tables have been rolled over, so callbacks
 * may change them. Forget takes a collider out of both steps.
 */
#include "engine/physics/bullet/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/PhysicsProxies.h"

namespace engine {
namespace {
bool Registered(const Collider* collider) { return collider && PhysicsAccess::Proxy(*collider); }
}  // namespace

// Gives the same key for either argument order: ids 7 and 3 both put 3 in the upper half and 7 in
// the lower. Casting to 32 bits unsigned first stops a negative id from spreading its sign over
// the other half.
std::uint64_t ContactTracker::Key(const Collider& a, const Collider& b) {
    const int ia = a.GetInstanceID(), ib = b.GetInstanceID();
    const int low = std::min(ia, ib), high = std::max(ia, ib);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(low)) << 32) | static_cast<std::uint32_t>(high);
}

void ContactTracker::BeginStep() {
    current_.clear();
    order_.clear();
}

// The side with the smaller id becomes `a`, whatever the argument order. Whoever fills in
// velocities, impulse or points must go by the returned a and b, not by the arguments.
ContactTracker::Touch& ContactTracker::TouchOf(Collider& a, Collider& b) {
    const std::uint64_t key = Key(a, b);
    auto [it, inserted] = current_.try_emplace(key);
    if (inserted) {
        const bool aFirst = a.GetInstanceID() < b.GetInstanceID();
        it->second.a = aFirst ? &a : &b;
        it->second.b = aFirst ? &b : &a;
        order_.push_back(key);
    }
    return it->second;
}

// Erases the pairs without queuing exit events. The order lists must be purged as well, because
// Deliver looks up each key of order_ with at(), which throws when the entry is gone.
void ContactTracker::Forget(const Collider& collider) {
    const int id = collider.GetInstanceID();
    const auto involves = [id](std::uint64_t key) {
        return static_cast<int>(key >> 32) == id || static_cast<int>(key & 0xffffffffu) == id;
    };
    for (auto it = previous_.begin(); it != previous_.end();) it = involves(it->first) ? previous_.erase(it) : std::next(it);
    for (auto it = current_.begin(); it != current_.end();) it = involves(it->first) ? current_.erase(it) : std::next(it);
    order_.erase(std::remove_if(order_.begin(), order_.end(), involves), order_.end());
    previousOrder_.erase(std::remove_if(previousOrder_.begin(), previousOrder_.end(), involves), previousOrder_.end());
}

// `touch` may be null for exits. Only CollisionEnter fills in velocity, impulse and contacts;
// other kinds carry an empty Collision.
void ContactTracker::AddBothSides(std::vector<Event>& events, Kind kind, const Touch* touch, Collider& a, Collider& b) {
    for (int side = 0; side < 2; ++side) {
        Collider& self = side == 0 ? a : b;
        Collider& other = side == 0 ? b : a;
        Event event{kind, Ref<Collider>(&self), Ref<Collider>(&other), {}};
        Collision& collision = event.collision;
        if (touch && (kind == Kind::CollisionEnter)) {
            // The touch is stored as `a` sees it, so impulse and normals change sign for `b`.
            // Relative velocity is the other side's minus one's own in both cases.
            const float sign = side == 0 ? 1.f : -1.f;
            collision.relativeVelocity = side == 0 ? touch->velocityB - touch->velocityA : touch->velocityA - touch->velocityB;
            collision.impulse = touch->impulseOnA * sign;
            for (const ContactPoint& point : touch->pointsForA) {
                ContactPoint seen = point;
                seen.normal = point.normal * sign;
                seen.thisCollider = &self;
                seen.otherCollider = &other;
                collision.contacts.push_back(seen);
            }
        }
        events.push_back(std::move(event));
    }
}

void ContactTracker::Send(Event& event) {
    Collider* self = event.self.get();
    Collider* other = event.other.get();
    if (!Registered(self) || !Registered(other)) return;
    // Only the collision callbacks are handed a Collision: the trigger ones skip the look-up of the
    // other's rigidbody, which a map with a big trigger volume over many colliders pays for every pair.
    const bool collision = event.kind == Kind::CollisionEnter || event.kind == Kind::CollisionExit;
    if (collision) {
        Collision& c = event.collision;
        Rigidbody* otherBody = other->attachedRigidbody();
        c.collider = other;
        c.gameObject = &other->gameObject();
        c.rigidbody = otherBody;
        c.transform = otherBody ? &otherBody->transform() : &other->transform();
    }

    // The collider's own object hears it, and so does the object of the rigidbody that carries it.
    GameObject* listeners[2] = {&self->gameObject(), nullptr};
    // When the body sits on the collider's own object, a second listener would call the same
    // components twice.
    if (Rigidbody* body = self->attachedRigidbody(); body && &body->gameObject() != &self->gameObject())
        listeners[1] = &body->gameObject();
    // The components as they were before the first call (a callback may add or remove some), in a
    // buffer kept between events; a callback that steps the physics itself gets a buffer of its own.
    if (buffers_.size() <= depth_) buffers_.resize(depth_ + 1);
    // Moved out rather than referenced, since a nested Send may resize buffers_ and relocate its
    // elements.
    std::vector<Ref<Component>> components = std::move(buffers_[depth_]);
    ++depth_;
    for (GameObject* listener : listeners) {
        if (!listener) continue;
        components.clear();
        for (const auto& component : listener->components()) components.emplace_back(component.get());
        for (auto& ref : components) {
            Component* component = ref.get();
            // A callback may switch things off: re-check before every call.
            if (!component || !component->isActiveAndEnabled() || !Registered(event.self.get()) ||
                !Registered(event.other.get()))
                continue;
            switch (event.kind) {
                case Kind::TriggerEnter: component->OnTriggerEnter(*other); break;
                case Kind::TriggerStay: component->OnTriggerStay(*other); break;
                case Kind::TriggerExit: component->OnTriggerExit(*other); break;
                case Kind::CollisionEnter: component->OnCollisionEnter(event.collision); break;
                case Kind::CollisionExit: component->OnCollisionExit(event.collision); break;
            }
        }
    }
    --depth_;
    components.clear();
    // Hands the emptied buffer back so its capacity serves the next event at this depth.
    buffers_[depth_] = std::move(components);
}

void ContactTracker::Deliver() {
    std::vector<Event> events;
    std::unordered_map<std::uint64_t, Pair> next;
    for (const std::uint64_t key : order_) {
        const Touch& touch = current_.at(key);
        next.emplace(key, Pair{Ref<Collider>(touch.a), Ref<Collider>(touch.b), touch.trigger});
        const auto before = previous_.find(key);
        if (before != previous_.end() && before->second.trigger != touch.trigger) {
            // A solid became a trigger (or back): the old kind of contact ends, the new one begins.
            if (before->second.a && before->second.b)
                AddBothSides(events, touch.trigger ? Kind::CollisionExit : Kind::TriggerExit, nullptr, *touch.a, *touch.b);
        }
        // A solid pair that stays in contact matches neither branch and sends nothing; only
        // triggers get a stay event.
        if (before == previous_.end() || before->second.trigger != touch.trigger)
            AddBothSides(events, touch.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, &touch, *touch.a, *touch.b);
        else if (touch.trigger)
            AddBothSides(events, Kind::TriggerStay, &touch, *touch.a, *touch.b);
    }
    // Exits are queued after the events of current pairs, in the order the pairs had in the
    // previous step. A pair with an unregistered collider ends silently.
    for (const std::uint64_t key : previousOrder_) {
        if (current_.count(key)) continue;
        const auto before = previous_.find(key);
        if (before == previous_.end()) continue;
        Collider* a = before->second.a.get();
        Collider* b = before->second.b.get();
        if (!Registered(a) || !Registered(b)) continue;
        AddBothSides(events, before->second.trigger ? Kind::TriggerExit : Kind::CollisionExit, nullptr, *a, *b);
    }
    // Rolled over before sending: a callback that steps the physics or causes a Forget then works
    // on finished tables, while this loop runs over its own local list.
    previous_ = std::move(next);
    previousOrder_ = order_;
    current_.clear();
    order_.clear();
    for (Event& event : events) Send(event);
}

}  // namespace engine
