#pragma once
#include <string>

#include "engine/core/Component.h"

// The enemy's head: things thrown at it stun him.
class HeadBehaviour : public engine::Component {
public:
    // Thrown items, paint balls, slingshot stones and the ball count; anything else is ignored.
    static bool HitsHead(const std::string& tag);
    void OnCollisionEnter(const engine::Collision& collision) override;
};
