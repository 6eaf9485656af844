#pragma once
#include "engine/core/Component.h"

// A slingshot stone in flight: it hurts the enemy's body on every contact, shrinks away after its
// first one and never outlives 20 s.
class PiedraBehaviour : public engine::Component {
public:
    static constexpr float kLifetime = 20.f;
    static constexpr float kLifetimeAfterContact = 3.f;
    static constexpr float kShrinkScale = 0.3f;
    static constexpr float kShrinkTime = 2.f;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
