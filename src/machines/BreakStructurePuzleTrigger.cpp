/*
 * Breaks two kinds of obstacle on contact, a scaffold hit by the kart and a pane hit by the ball,
 * each picking out its object by tag. Both report their puzzle action and switch their own object
 * off; the scaffold also asks for a minimum speed and makes noise.
 */
#include "src/machines/BreakStructurePuzleTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"
#include "src/core/Gameplay.h"
#include "src/machines/MachineUse.h"

using namespace engine;

// The kart's speed is its vehicle's speed over the ground (a body without one: its own speed).
void BreakStructurePuzleTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Kart")) return;
    const Rigidbody* body = other.attachedRigidbody();
    const VehicleController* vehicle = body ? body->GetComponent<VehicleController>() : nullptr;
    // A collider without a body counts as speed 0 and so breaks nothing.
    const float speed = vehicle ? vehicle->CurrentSpeed() : body ? body->velocity().magnitude() : 0.f;
    // The limit itself is not enough: a speed of 10 leaves the scaffold standing, 10.1 breaks it.
    if (speed <= kMinSpeed) return;
    if (Gameplay::instance) Gameplay::instance->OnMakePuzleAction(puzleName, true);
    gameObject().SetActive(false);
    MachineUse::PlayAt("kart_break_wood", transform());
    MachineUse::Noise(transform(), kBreakNoise);
}

void BreakWindowPuzleTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Balon")) return;
    if (Gameplay::instance) Gameplay::instance->OnMakePuzleAction(puzleName, false);
    gameObject().SetActive(false);
}
