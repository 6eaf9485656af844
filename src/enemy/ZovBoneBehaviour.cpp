/*
 * Passes a kart's collision with a ragdoll bone on to the enemy, whose OnKartImpact decides
 * between a cry and a fall.
 */
#include "src/enemy/ZovBoneBehaviour.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/player/PlayerController.h"

using namespace engine;

void ZovBoneBehaviour::OnCollisionEnter(const Collision& collision) {
    if (!zov || !collision.collider || !collision.collider->CompareTag("Kart")) return;
    const PlayerController* player = PlayerController::instance;
    const VehicleController* kart = player && player->car ? player->car.get() : nullptr;
    // With no kart known the speed is 0, which is below both thresholds.
    zov->OnKartImpact(kart ? kart->CurrentSpeed() : 0.f);
}
