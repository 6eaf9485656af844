#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// A paint ball in flight: its first contact leaves a splash of its colour on what it hit (and hurts
// the enemy's body); later contacts are ignored and the ball is gone a moment after.
class BolaPinturaBehaviour : public engine::Component {
public:
    static constexpr float kLifetime = 20.f;
    static constexpr float kLifetimeAfterContact = 0.1f;
    static constexpr float kSplashLift = 0.01f;

    std::vector<std::string> manchas;  // splash prefabs, in the order of the gun's ball looks
    bool colisioned = false;
    int meshID = 0;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The splashes left so far that still exist (the newest last).
    static std::vector<engine::GameObject*> Splashes();
    static void ForgetSplashes();

private:
    static inline std::vector<engine::Ref<engine::GameObject>> splashes_;
};
