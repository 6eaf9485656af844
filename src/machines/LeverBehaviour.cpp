/*
 * Flips a lever's state and turns it to the matching rotation, closed to use until the turn ends.
 */
#include "src/machines/LeverBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "src/machines/MachineUse.h"

using namespace engine;

void LeverBehaviour::Initialize() {
    data = CopyKindTerms();
    initialized_ = true;
    InteractableItem::Initialize();
}

void LeverBehaviour::Start() {
    if (!initialized_) Initialize();
}

void LeverBehaviour::Interact() {
    // Flipped before the turn starts, so CraneLeversCheck reads the new position even while the
    // lever is still moving.
    activated = !activated;
    MachineUse::PlayAt("use_lever", transform());
    Turn();
}

void LeverBehaviour::Turn() {
    interactionAvailable = false;
    // An easing number with no match falls back to OutQuad. The callback tests its Ref because the
    // lever may be gone when the turn ends.
    Tweens::LocalRotate(transform(), activated ? activatedRotation : notActivatedRotation, kTurnTime)
        .SetEase(EaseFromValue(animationCurve).value_or(Ease::OutQuad))
        .OnComplete([self = Ref<LeverBehaviour>(this)] {
            if (self) self->interactionAvailable = true;
        });
}
