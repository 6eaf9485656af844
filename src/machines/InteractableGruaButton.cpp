/*
 * Moves the crane button down and up, with the lever check at the bottom of the stroke. Interact
 * closes the button and starts Press, which opens it again only while the crane puzzle is
 * unsolved.
 */
#include "src/machines/InteractableGruaButton.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "src/core/Gameplay.h"
#include "src/items/PuzlesManager.h"
#include "src/machines/CraneLeversCheck.h"
#include "src/machines/MachineUse.h"

using namespace engine;

namespace {
bool CraneSolved() { return PuzlesManager::instance && PuzlesManager::instance->IsCompleted(PuzleName::ACTIVAR_GRUA); }
}  // namespace

void InteractableGruaButton::Initialize() {
    // Both strokes aim at heights taken from this stored one, so repeated presses cannot drift: at
    // rest height 1.2 the button goes to 1.1 and back to 1.2.
    yPosition = transform().localPosition().y;
    CopyKindTerms();
    initialized_ = true;
    InteractableItem::Initialize();
}

void InteractableGruaButton::Start() {
    if (!initialized_) Initialize();
}

void InteractableGruaButton::Interact() {
    interactionAvailable = false;
    Tweens::Kill(transform(), true);
    StartCoroutine(Press());
}

Routine InteractableGruaButton::Press() {
    MachineUse::PlayAt("machine_button", transform());
    co_await Tweens::LocalMoveY(transform(), yPosition - pressDistance, kPressInTime);
    // Once the crane works (a watched video) the levers are not asked again.
    if (CraneLeversCheck::instance && !CraneSolved()) CraneLeversCheck::instance->CheckLeversPositions();
    co_await Tweens::LocalMoveY(transform(), yPosition, kPressOutTime);
    if (!CraneSolved()) interactionAvailable = true;
}

void InteractableGruaButton::CompleteInteract() {
    // Reported before Interact because Press asks the registry: once the crane is listed as done,
    // Press skips the levers and leaves the button closed.
    if (Gameplay::instance) Gameplay::instance->OnMakePuzleAction(PuzleName::ACTIVAR_GRUA, false);
    InteractableItem::CompleteInteract();
    Interact();
    MachineUse::ShowMessage("crane_message_work", kWorkMessageSeconds);
}
