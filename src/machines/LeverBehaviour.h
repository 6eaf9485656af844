#pragma once
#include "engine/math/Vector3.h"
#include "src/items/KindInteractable.h"

struct InteractableItemData;

// One of the park's three levers: each press flips it and turns it in 0.5 s, during which it cannot
// be used. The crane starts when the three stand as the game drew them (CraneLeversCheck).
class LeverBehaviour : public KindInteractable {
public:
    bool activated = false;                // scene data: at start
    engine::Vector3 activatedRotation;     // scene data: local Euler angles
    engine::Vector3 notActivatedRotation;  // scene data
    int animationCurve = 0;                // scene data: number of the easing
    const InteractableItemData* data = nullptr;

    static constexpr float kTurnTime = 0.5f;

    void Initialize() override;
    void Start() override;
    void Interact() override;

private:
    void Turn();
    bool initialized_ = false;
};
