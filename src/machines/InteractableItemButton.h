#pragma once
#include <string>

#include "engine/core/Routine.h"
#include "src/items/KindInteractable.h"

// A physical push button: a press moves it in and out along its local z, then performs its puzzle
// action when the puzzle it waits for is solved, or says that nothing happens. A stone or a paint
// ball that hits it presses it too.
class InteractableItemButton : public KindInteractable {
public:
    std::string messageKey;                               // scene data
    float pressDistance = 0.1f;                           // scene data
    PuzleName neededPuzleCompleted = PuzleName::NONE;     // scene data
    PuzleName completePuzleOnPress = PuzleName::NONE;     // scene data
    float defaultZ = 0.f;

    static constexpr float kPressInTime = 0.45f;
    static constexpr float kPressOutTime = 0.2f;
    static constexpr float kNothingMessageSeconds = 6.f;

    void Initialize() override;
    void Start() override;
    void Interact() override;
    void CompleteInteract() override;
    // What the weapons' projectiles call when they hit the button; ignored while it is moving.
    void OnHitByProjectile();
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Routine PulsarBoton();

private:
    bool initialized_ = false;
};
