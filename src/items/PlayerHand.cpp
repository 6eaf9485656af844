#include "src/items/PlayerHand.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "src/core/Gameplay.h"
#include "src/hud/GameUIManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/player/PlayerController.h"

using namespace engine;

namespace {

// The item in the player's hand, kept beside the player's carryingItem flag.
Ref<PuzleItemBehaviour> heldItem;

void PutOnLayer(PuzleItemBehaviour& item, const char* layer) {
    const int index = LayerMask::NameToLayer(layer);
    if (index >= 0) InteractableItemsManager::SetLayer(index, item.transform());
}

// Back in the world: layer, no parent, a dynamic body.
void Release(PuzleItemBehaviour& item) {
    PutOnLayer(item, "Interactable");
    item.transform().SetParent(nullptr, true);
    if (Rigidbody* body = item.rigidbody()) body->isKinematic = false;
}

void Empty(PlayerController& player) {
    player.StopItemToHand();
    player.carryingItem = false;
    heldItem = nullptr;
}

}  // namespace

namespace PlayerHand {

PuzleItemBehaviour* Current() { return heldItem.get(); }

bool Carrying() { return PlayerController::instance && PlayerController::instance->carryingItem; }

void Set(PuzleItemBehaviour* item, bool carrying) {
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    heldItem = item;
    player->carryingItem = carrying;
}

void Clear() {
    heldItem = nullptr;
    if (PlayerController* player = PlayerController::instance) {
        player->StopItemToHand();
        player->carryingItem = false;
    }
}

// Into the hand: a second item throws the first; the item stops colliding with the player and glides
// to the hand point, where the HUD offers to drop it.
void Take(PuzleItemBehaviour& item) {
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    Drop();
    player->carryingItem = true;
    heldItem = &item;
    if (Rigidbody* body = item.rigidbody()) body->isKinematic = true;
    PutOnLayer(item, "CarryingItem");
    if (Collider* collider = item.collider())
        if (player->controller) Physics::IgnoreCollision(*collider, *player->controller);
    player->ItemToHandRoutine(item);
    AudioManager::Get().PlaySound("grab_item");
    if (Gameplay::instance) Gameplay::instance->OnTakePuzleItem(&item);
}

void UseCurrent() {
    PlayerController* player = PlayerController::instance;
    PuzleItemBehaviour* item = heldItem.get();
    if (!player || !player->carryingItem || !item) return;
    item->OnUse();
    if (item->data && item->data->disableOnUse) {
        Release(*item);
        Empty(*player);
        if (GameUIManager::instance) GameUIManager::instance->OnDisableItemAfterUse();
    }
}

// A throw toward what the player looks at (or 10 m ahead), with the item's force factor.
void Drop() {
    PlayerController* player = PlayerController::instance;
    PuzleItemBehaviour* item = heldItem.get();
    if (!player || !player->carryingItem || !item) return;
    Release(*item);
    if (Rigidbody* body = item->rigidbody())
        body->AddForce(player->ThrowImpulse(item->transform().position()) * item->forceMultiplier,
                       ForceMode::Impulse);
    item->OnDropItem();
    if (Gameplay::instance) Gameplay::instance->OnDropPuzleItem(item);
    Empty(*player);
}

}  // namespace PlayerHand
