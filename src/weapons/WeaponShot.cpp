/*
 * Holds the firing and HUD steps the two weapons share. It keeps no state: the weapon owns its
 * count and passes it in.
 */
#include "src/weapons/WeaponShot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/SceneLoader.h"
#include "src/hud/GameUIManager.h"

using namespace engine;

namespace WeaponShot {

GameObject* Launch(const std::string& prefab, Transform& shootPoint, float impulse) {
    GameObject* projectile = Instantiate(prefab);
    if (!projectile) return nullptr;
    projectile->transform().SetPosition(shootPoint.position());
    projectile->transform().SetRotation(shootPoint.rotation());
    // Unit length, so the impulse alone sets the strength of the push.
    const Vector3 direction = shootPoint.forward().normalized();
    // A prefab without a Rigidbody is still placed and returned, just not pushed.
    if (Rigidbody* body = projectile->GetComponent<Rigidbody>()) body->AddForce(direction * impulse, ForceMode::Impulse);
    return projectile;
}

void ShowMagazine(int municion) {
    GameUIManager* hud = GameUIManager::instance;
    if (!hud) return;
    hud->UpdateMunicionLabel(static_cast<float>(municion));
    // Both buttons are set in either case, so exactly one is offered whatever showed before: 0
    // gives the recharge, 1 the shot.
    if (municion <= 0) {
        hud->OnHideShootButton();
        hud->OnShowRechargeVideoButton();
    } else {
        hud->OnShowShootButton();
        hud->OnHideRechargeVideoButton();
    }
}

void HideButtons() {
    GameUIManager* hud = GameUIManager::instance;
    if (!hud) return;
    hud->OnHideShootButton();
    hud->OnHideRechargeVideoButton();
}

}  // namespace WeaponShot
