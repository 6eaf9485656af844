/*
 * Passes a collision to the enemy's singleton when the collider's tag is one of four exact
 * strings; without a collider or a living enemy it does nothing.
 */
#include "src/enemy/HeadBehaviour.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "src/enemy/ZovBehaviour.h"

using namespace engine;

bool HeadBehaviour::HitsHead(const std::string& tag) {
    return tag == "PuzleItem" || tag == "BolaPintura" || tag == "Piedra" || tag == "Balon";
}

void HeadBehaviour::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider || !ZovBehaviour::instance) return;
    const std::string& tag = collision.collider->tag();
    if (HitsHead(tag)) ZovBehaviour::instance->OnGetHit(tag);
}
