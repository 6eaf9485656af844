/*
 * Handles a hatch that is used in two stages. While canBeOpened is false, a press with the needed
 * item in hand reports actionName and returns; the puzzleSolved event then sets the flag. A later
 * press plays a sound and starts a timed chain, InteractAction to Open to PlayHit.
 */
#include "src/machines/CompuertaBehaviour.h"

#include "engine/navigation/NavmeshCut.h"
#include "engine/physics/Rigidbody.h"
#include "src/core/GameEvents.h"
#include "src/core/Gameplay.h"
#include "src/machines/MachineUse.h"

using namespace engine;

// The hatch follows its own oiling: on a map without the park controller it still becomes openable.
void CompuertaBehaviour::Start() {
    UsePuzleItemAction::Start();
    puzzleListener_ = GameEvents::puzzleSolved.Subscribe([this](PuzleName solved) {
        // Without the NONE test, a hatch with no actionName set would become openable on a NONE
        // event.
        if (solved == actionName && actionName != PuzleName::NONE) canBeOpened = true;
    });
}

void CompuertaBehaviour::OnDestroy() {
    if (puzzleListener_) GameEvents::puzzleSolved.Unsubscribe(puzzleListener_);
    puzzleListener_ = 0;
}

void CompuertaBehaviour::InteractAction() {
    if (canBeOpened) {
        MachineUse::PlayAt("torque_compuerta", transform());
        Invoke(&CompuertaBehaviour::Open, kOpenDelay);
        return;
    }
    if (MachineUse::Holding(useItemName)) {
        MachineUse::PlayAt("use_oil", transform());
        if (Gameplay::instance) Gameplay::instance->OnUsePuzleItem(actionName, false);
        return;
    }
    MachineUse::ShowMessage(tryInteractionMessage, MachineUse::kTryMessageSeconds);
}

void CompuertaBehaviour::Open() {
    if (navmesh) navmesh->SetEnabled(false);
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        // Must come before the push, as a kinematic body ignores forces and torque.
        body->isKinematic = false;
        body->AddForce(Vector3(10.f, 0.f, 0.f));
        body->AddTorque(Vector3(0.f, 0.f, -40.f));
    }
    interactionAvailable = false;
    // The hit sounds 0.3 s after the push, so about 0.7 s after the press.
    Invoke(&CompuertaBehaviour::PlayHit, kHitDelay);
}

void CompuertaBehaviour::PlayHit() { MachineUse::PlayAt("hit_compuerta", transform()); }
