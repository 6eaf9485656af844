/*
 * Turns a paint ball's first contact into a splash, a sound and a body hit on the enemy, then
 * removes the ball. The splashes go into a static list shared by all balls, because they outlive
 * the ball that made them; Splashes() reads that list and ForgetSplashes() empties it.
 */
#include "src/weapons/BolaPinturaBehaviour.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serialize/SceneLoader.h"
#include "src/enemy/ZovBehaviour.h"

using namespace engine;

// Upper limit for a ball that never hits anything.
void BolaPinturaBehaviour::Start() { Object::Destroy(&gameObject(), kLifetime); }

void BolaPinturaBehaviour::OnCollisionEnter(const Collision& collision) {
    if (colisioned) return;
    colisioned = true;
    // A meshID without a matching prefab (3 when manchas holds three) only skips the splash;
    // sound, hit and removal still follow.
    if (collision.contactCount() > 0 && meshID >= 0 && meshID < static_cast<int>(manchas.size())) {
        const ContactPoint& contact = collision.GetContact(0);
        if (GameObject* splash = Instantiate(manchas[static_cast<size_t>(meshID)])) {
            splash->SetName("PaintSplash");
            // Lifted slightly off the surface so that the two do not flicker in the same plane.
            splash->transform().SetPosition(contact.point + contact.normal * kSplashLift);
            splash->transform().SetRotation(Quaternion::LookRotation(contact.normal));
            // It stays on what was hit, moving with it (a door, the enemy).
            Transform* hit = collision.collider ? &collision.collider->transform() : collision.transform;
            if (hit) splash->transform().SetParent(hit, true);
            splashes_.emplace_back(splash);
        }
    }
    AudioManager::Get().PlaySound3DAtVector("painthit", transform().position());
    if (collision.gameObject && collision.gameObject->tag() == "Zov" && ZovBehaviour::instance)
        ZovBehaviour::instance->OnGetBodyHit();
    Object::Destroy(&gameObject(), kLifetimeAfterContact);
    // Hidden at once, since the object itself lives on for another 0.1 s.
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
}

std::vector<GameObject*> BolaPinturaBehaviour::Splashes() {
    // References to destroyed splashes are dropped first; the rest keep their order, so the last
    // is still the newest.
    splashes_.erase(std::remove_if(splashes_.begin(), splashes_.end(), [](const Ref<GameObject>& s) { return !s; }),
                    splashes_.end());
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& s : splashes_) out.push_back(s.get());
    return out;
}

// Empties the list only; the splash objects themselves stay.
void BolaPinturaBehaviour::ForgetSplashes() { splashes_.clear(); }
