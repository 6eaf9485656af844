/*
 * Turns a physics contact into a puzzle action, once per volume. After firing, a volume disables
 * its own collider, and that disabled state is also what marks it as spent.
 */
#include "src/items/TriggerActions.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/core/Gameplay.h"

using namespace engine;

namespace {
void DisableOwnCollider(Component& volume) {
    if (Collider* own = volume.GetComponent<Collider>()) own->SetEnabled(false);
}
}  // namespace

void TriggerPuzleAction::OnTriggerEnter(Collider& other) {
    const EventTriggerPuzleBehaviour* marker = other.GetComponent<EventTriggerPuzleBehaviour>();
    // The marker must name the same puzzle, so other marked objects pass through without using up
    // the volume.
    if (!marker || marker->puzle != triggerPuzleName) return;
    if (const Collider* own = GetComponent<Collider>(); own && !own->enabled()) return;
    if (Gameplay::instance) Gameplay::instance->OnMakePuzleAction(marker->puzle, false);
    DisableOwnCollider(*this);
}

void TriggerPressButtonAction::OnTriggerEnter(Collider& other) { Check(other); }
void TriggerPressButtonAction::OnTriggerStay(Collider& other) { Check(other); }

void TriggerPressButtonAction::Check(Collider& other) {
    if (!other.CompareTag("Piedra") && !other.CompareTag("BolaPintura")) return;
    // Enter and stay both lead here, so a contact still being reported after the action fired is
    // stopped by this test.
    if (const Collider* own = GetComponent<Collider>(); own && !own->enabled()) return;
    if (Gameplay::instance) Gameplay::instance->OnMakePuzleAction(triggerPuzleName, false);
    DisableOwnCollider(*this);
}
