#pragma once
#include "engine/core/Component.h"

// A crate the player pushes (the player controller does the pushing); it logs how hard it is hit.
class PushableBehaviour : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
