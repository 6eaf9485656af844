#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ZovBehaviour;

// A bone of the enemy's ragdoll: a kart driven into it fast enough hurts or fells him.
class ZovBoneBehaviour : public engine::Component {
public:
    engine::Ref<ZovBehaviour> zov;  // scene data
    void OnCollisionEnter(const engine::Collision& collision) override;
};
