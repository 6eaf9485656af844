#include "src/weapons/PiedraBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/tween/Tweens.h"
#include "src/enemy/ZovBehaviour.h"

using namespace engine;

void PiedraBehaviour::Start() { Object::Destroy(&gameObject(), kLifetime); }

// Every contact shortens its life (the earliest destruction wins) and hurts the enemy's body again.
void PiedraBehaviour::OnCollisionEnter(const Collision& collision) {
    Object::Destroy(&gameObject(), kLifetimeAfterContact);
    Tweens::Scale(transform(), kShrinkScale, kShrinkTime);
    if (collision.gameObject && collision.gameObject->tag() == "Zov" && ZovBehaviour::instance)
        ZovBehaviour::instance->OnGetBodyHit();
}
