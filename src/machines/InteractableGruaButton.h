#pragma once
#include "engine/core/Routine.h"
#include "src/items/KindInteractable.h"

// The crane's button: a press goes down, asks whether the levers stand right, and comes back up;
// it stays usable until the crane works. A watched video starts the crane whatever the levers say.
class InteractableGruaButton : public KindInteractable {
public:
    float pressDistance = 0.1f;  // scene data
    float yPosition = 0.f;

    static constexpr float kPressInTime = 0.75f;
    static constexpr float kPressOutTime = 0.25f;
    static constexpr float kWorkMessageSeconds = 8.f;

    void Initialize() override;
    void Start() override;
    void Interact() override;
    void CompleteInteract() override;

    engine::Routine Press();

private:
    bool initialized_ = false;
};
