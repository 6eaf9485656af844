#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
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

    GameObject& Object(const std::string& name, Vector3 position) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        return object;
    }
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
    BoxCollider& Floor(float top = 0.f) { return Box("floor", {0.f, top - 0.5f, 0.f}, {40.f, 1.f, 40.f}); }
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
        for (int i = 0; i < limit; ++i) {
            Step();
            if (done()) return i + 1;
        }
        return -1;
    }

    std::unique_ptr<World> world_;
};

}  // namespace engine::test
