#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/hud/GameUIManager.h"
#include "src/items/PuzleItemBehaviour.h"

namespace engine {
class Transform;
}  // namespace engine

// The paint gun: a carryable item with a magazine of paint balls, each of a colour drawn per shot.
// While it is in the hand the HUD offers a shot, or, once it is empty, a refill after a rewarded video.
class PistolaPinturaBehaviour : public PuzleItemBehaviour, public HudWeapon {
public:
    static constexpr int kMunicionOnCreate = 10;
    static constexpr int kMunicionOnNewGame = 10;
    static constexpr int kMunicionAfterVideo = 10;
    static constexpr float kShotImpulse = 40.f;

    std::string bolaTemplate;  // prefab of the paint ball a shot launches
    engine::Ref<engine::Transform> shootPoint;
    int municion = kMunicionOnCreate;
    std::vector<std::string> ballMesh;  // the balls' looks (materials), one drawn per shot

    void OnTakeItem() override;
    void OnDropItem() override;
    void CheckMunicion() override;

    void Reset();
    void Shoot();
    void OnRechargeWithVideo();
};
