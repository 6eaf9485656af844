/*
 * Animates a push button and decides its effect once it is back out. The player's use and
 * projectile hits both end in PulsarBoton, which closes the button while it moves, then either
 * reports completePuzleOnPress or shows messageKey.
 */
#include "src/machines/InteractableItemButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/tween/Tweens.h"
#include "src/core/Gameplay.h"
#include "src/items/PuzlesManager.h"
#include "src/machines/MachineUse.h"

using namespace engine;

namespace {
bool IsProjectile(const GameObject& object) { return object.CompareTag("Piedra") || object.CompareTag("BolaPintura"); }
}  // namespace

void InteractableItemButton::Initialize() {
    CopyKindTerms();
    defaultZ = transform().localPosition().z;
    initialized_ = true;
    InteractableItem::Initialize();
}

void InteractableItemButton::Start() {
    // Initialize may already have run; a second run could take a half-pressed position as
    // defaultZ.
    if (!initialized_) Initialize();
}

void InteractableItemButton::Interact() { StartCoroutine(PulsarBoton()); }

void InteractableItemButton::CompleteInteract() { InteractableItem::CompleteInteract(); }

void InteractableItemButton::OnHitByProjectile() {
    // Interact itself does not test availability, so without this a hit during the stroke would
    // start a second PulsarBoton on the same transform.
    if (interactionAvailable) Interact();
}

void InteractableItemButton::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject && IsProjectile(*collision.gameObject)) OnHitByProjectile();
}

void InteractableItemButton::OnTriggerEnter(Collider& other) {
    if (IsProjectile(other.gameObject())) OnHitByProjectile();
}

Routine InteractableItemButton::PulsarBoton() {
    interactionAvailable = false;
    MachineUse::PlayAt("machine_button", transform());
    co_await Tweens::LocalMoveZ(transform(), defaultZ - pressDistance, kPressInTime);
    co_await Tweens::LocalMoveZ(transform(), defaultZ, kPressOutTime);
    interactionAvailable = true;
    PuzlesManager* registry = PuzlesManager::instance;
    // Checked after the 0.65 s stroke, so a puzzle solved meanwhile counts. A button whose needed
    // puzzle is NONE goes to the message branch.
    if (neededPuzleCompleted != PuzleName::NONE && registry && registry->IsCompleted(neededPuzleCompleted)) {
        if (Gameplay::instance) Gameplay::instance->OnMakePuzleAction(completePuzleOnPress, false);
    } else {
        MachineUse::ShowMessage(messageKey, kNothingMessageSeconds);
    }
}
