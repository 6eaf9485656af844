/*
 * Builds small physics scenes in code and records the callbacks that objects in them receive. The
 * fixture makes its world in SetUp, before a test body runs, because the helpers create objects
 * without naming a world and Step drives the one held here. A test places objects through the
 * helpers, adjusts the returned components, then advances time by whole fixed steps. A recorder
 * added to an object keeps its callbacks in order of arrival, so a test can count them or look at
 * the earliest one after stepping.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

// A fresh world per test with helpers to build small physics scenes in code.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsModule();
        world_ = std::make_unique<World>();
    }
    void TearDown() override { world_.reset(); }

public:
    GameObject& Object(const std::string& name, Vector3 position) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        return object;
    }
    // Sizes are full edge lengths, not half extents: a box 0.5 deep centred at z = 4 spans 3.75 to
    // 4.25.
    BoxCollider& Box(const std::string& name, Vector3 position, Vector3 size, bool trigger = false) {
        auto& box = Object(name, position).AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    Rigidbody& DynamicBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one(), float mass = 1.f) {
        BoxCollider& box = Box(name, position, size);
        auto& body = box.gameObject().AddComponent<Rigidbody>();
        body.mass = mass;
        return body;
    }
    // The slab is 1 m thick, so its centre lies half a metre below the wanted surface: top 0 gives
    // centre -0.5 and a span from -1 to 0. It reaches 20 m to each side of the origin.
    BoxCollider& Floor(float top = 0.f) { return Box("floor", {0.f, top - 0.5f, 0.f}, {40.f, 1.f, 40.f}); }
    // The object's origin is at the feet, so the centre is raised by half the height: height 2
    // gives a centre at y = 1 and a span from 0 to 2.
    CharacterController& Controller(Vector3 feet, float height = 2.f, float radius = 0.4f) {
        auto& controller = Object("player", feet).AddComponent<CharacterController>();
        controller.height = height;
        controller.radius = radius;
        controller.center = {0.f, height * 0.5f, 0.f};
        return controller;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world_->Step(Time::fixedDeltaTime);
    }
    // Frames until `done` holds, at most `limit`; -1 when it never does.
    template <class Done>
    int StepUntil(Done&& done, int limit) {
        // The condition is tested after each step, so one that already holds still costs a step
        // and returns 1. Success is therefore above zero, which callers check to rule out the -1.
        for (int i = 0; i < limit; ++i) {
            Step();
            if (done()) return i + 1;
        }
        return -1;
    }

    std::unique_ptr<World> world_;
};

}  // namespace engine::test

namespace engine::test {

// Records the physics callbacks its object receives.
class Recorder : public Component {
public:
    // The other object's name is copied, so an entry stays readable after that object is
    // destroyed.
    struct Entry {
        std::string what;   // "TriggerEnter", "CollisionEnter", ...
        std::string other;  // the other object's name
        float speed = 0.f;  // relative speed (collisions)
        Vector3 normal;     // first contact normal (collisions)
    };
    std::vector<Entry> entries;

    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries) n += e.what == what;
        return n;
    }
    // The pointer leads into the vector, so a later callback that appends an entry may leave it
    // dangling.
    const Entry* First(const std::string& what) const {
        for (const Entry& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }

    void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other.gameObject()); }
    void OnTriggerStay(Collider& other) override { Add("TriggerStay", other.gameObject()); }
    void OnTriggerExit(Collider& other) override { Add("TriggerExit", other.gameObject()); }
    void OnCollisionEnter(const Collision& c) override {
        // A collision may come without contacts, and then the normal is a default vector instead
        // of a read of contact 0.
        Add("CollisionEnter", *c.gameObject, c.relativeVelocity.magnitude(),
            c.contactCount() ? c.GetContact(0).normal : Vector3());
    }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.gameObject); }
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        Add("ControllerHit", *hit.gameObject, 0.f, hit.normal);
    }

private:
    void Add(const char* what, const GameObject& other, float speed = 0.f, Vector3 normal = {}) {
        entries.push_back(Entry{what, other.name(), speed, normal});
    }
};

}  // namespace engine::test
