#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class PlayerController;
class WayPointsZoneBehaviour;

// Puts the persistent player into each gameplay scene at its start point and prepares him for
// leaving it. One per gameplay scene.
class PlayerSceneController : public engine::Component {
public:
    static inline PlayerSceneController* instance = nullptr;
    static constexpr float kActivateDelay = 0.1f;

    engine::Ref<engine::Transform> startPosition;      // scene data
    engine::Ref<WayPointsZoneBehaviour> startZone;     // scene data: the patrol zone the player starts in
    engine::Ref<PlayerController> controller;

    void Awake() override;
    void OnDestroy() override;

    void StartPlayerInNewScene();
    void UpdateController();
    void PreparePlayerForChangeScene();
};
