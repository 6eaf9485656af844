#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "src/hud/GameUIManager.h"
#include "src/items/PuzleItemBehaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The slingshot: a carryable item with a magazine of stones. While it is in the hand the HUD offers a
// shot, or, once it is empty, a refill after a rewarded video. Its model shows a stone in the pouch
// only while it has one to shoot.
class TirachinasBehaviour : public PuzleItemBehaviour, public HudWeapon {
public:
    static constexpr int kMunicionOnCreate = 5;
    static constexpr int kMunicionOnNewGame = 3;
    static constexpr int kMunicionAfterVideo = 5;
    static constexpr float kShotImpulse = 30.f;

    std::string piedraTemplate;  // prefab of the stone a shot launches
    engine::Ref<engine::Transform> shootPoint;
    engine::Ref<engine::GameObject> conMunicion;
    engine::Ref<engine::GameObject> sinMunicion;
    int municion = kMunicionOnCreate;

    void Initialize() override;
    void OnTakeItem() override;
    void OnDropItem() override;
    void CheckMunicion() override;

    void Reset();
    void Shoot();
    void OnRechargeWithVideo();

private:
    void ShowLoaded(bool loaded);
};
