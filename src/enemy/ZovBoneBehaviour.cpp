#include "src/enemy/ZovBoneBehaviour.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "src/enemy/ZovBehaviour.h"

using namespace engine;

void ZovBoneBehaviour::OnCollisionEnter(const Collision& collision) {
    if (!zov || !collision.collider || !collision.collider->CompareTag("Kart")) return;
    zov->OnKartImpact(collision.rigidbody ? collision.rigidbody->velocity().magnitude() : 0.f);
}
