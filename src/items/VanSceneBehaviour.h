#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ContainerBehaviour;
namespace engine {
class Collider;
class Transform;
}  // namespace engine

// This map's van: where the player stands on arrival, its double door, its radio (outside the
// neighbourhood), and its cargo space.
class VanSceneBehaviour : public engine::Component {
public:
    static inline VanSceneBehaviour* instance = nullptr;

    engine::Ref<engine::Transform> playerStartPosition;  // scene data
    engine::Ref<ContainerBehaviour> door;                // scene data

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CloseDoorsBeforeLeaving();
};

// The van's cargo volume: carryable items that come to rest inside ride along; taken out, they
// stay behind.
class VanTriggerBehaviour : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

// The map pinned inside the van.
class VanBehaviour : public engine::Component {
public:
    static inline VanBehaviour* instance = nullptr;

    engine::Ref<engine::GameObject> map;  // scene data
    bool enableMapOnAwake = false;        // scene data

    void Awake() override;
    void OnDestroy() override;
    void EnableMap();
};

// The figure sitting in the van plays one animator state for good.
class MibboAnimationInsideVan : public engine::Component {
public:
    std::string animName;  // scene data

    void Start() override;
};
