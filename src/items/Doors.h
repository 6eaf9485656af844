#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "src/items/ContainerBehaviour.h"

namespace engine {
class Collider;
class GameObject;
class NavmeshCut;
class Transform;
}  // namespace engine

// A door that swings about its hinge. Open doors cut the enemy's navigation mesh, closed ones let his
// paths through (he opens them himself); a locked door keeps its cut on.
class Door : public ContainerBehaviour {
public:
    engine::Vector3 rotationOpened;  // scene data: local Euler angles
    engine::Vector3 rotationClosed;  // scene data
    engine::Ref<engine::NavmeshCut> navMeshCut;  // scene data; the door's own when not set

    void Initialize() override;
    void CompleteInteract() override;
    void SetStartConfiguration() override;
    void OnStartOpen() override;
    void OnAnimateOpen() override;
    void OnStartClose() override;
    void OnAnimateClose() override;
};

// A swinging door that opens only from one side and closes by itself behind whoever went through.
class OneDirectionDoor : public Door {
public:
    engine::Ref<engine::Collider> automaticCloseTrigger;  // scene data
    float openDirection = 1.f;  // scene data: the x of the view-hit normal that may open it
    bool bodyDetected = false;
    bool openedByPlayer = false;

    void Interact() override;
    void OnFinishAction() override;
    void Close() override;
    void CheckAutomaticClose();

    // What the close trigger hears (its own object relays them when it is not the door's).
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void Start() override;
};

// Relays the events of a one-way door's close trigger placed on an object of its own.
class OneDirectionDoorTrigger : public engine::Component {
public:
    engine::Ref<OneDirectionDoor> door;  // scene data
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

// Two leaves that swing together; each leaf carries its own DoubleDoor naming both leaves, and the leaf
// the player used drives the other.
class DoubleDoor : public ContainerBehaviour {
public:
    engine::Ref<engine::Transform> door1;  // scene data
    engine::Vector3 rotationOpenedDoor1;
    engine::Vector3 rotationClosedDoor1;
    engine::Ref<engine::NavmeshCut> navMeshCut;
    engine::Ref<engine::Transform> door2;  // scene data
    engine::Vector3 rotationOpenedDoor2;
    engine::Vector3 rotationClosedDoor2;
    bool lastInteracted = false;

    void Initialize() override;
    void SetStartConfiguration() override;
    void Open() override;
    void Close() override;
    void OnStartOpen() override;
    void OnAnimateOpen() override;
    void OnEndOpen() override;
    void OnStartClose() override;
    void OnAnimateClose() override;
    void OnEndClose() override;
    void OnFinishAction() override;

private:
    void AlsoOnOtherLeaf(void (DoubleDoor::*step)());
    void AnimateLeaves(bool opening);

    DoubleDoor* OtherLeaf() const;
};

// A sliding garage door.
class VerticalDoor : public ContainerBehaviour {
public:
    engine::Vector3 positionOpened;  // scene data: local positions
    engine::Vector3 positionClosed;
    engine::Ref<engine::NavmeshCut> navMeshCut;
    engine::Ref<engine::GameObject> objectToDisableDuringAnimation;
    bool needToDisableDuringAnimation = false;
    float timeToDisable = 0.f;
    float timeToEnable = 0.f;
    engine::Vector3 shakeVector;

    void Initialize() override;
    void Interact() override;
    void CompleteInteract() override;
    void SetStartConfiguration() override;
    void OnStartOpen() override;
    void OnAnimateOpen() override;
    void OnStartClose() override;
    void OnAnimateClose() override;

private:
    void DisableDuringAnimation();
    void EnableAfterAnimation();
};
