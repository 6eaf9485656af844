#include "src/items/PlayerHand.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "src/core/GamePlayController.h"
#include "src/hud/GameUIManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/player/PlayerController.h"

using namespace engine;

namespace {

Ref<PuzleItemBehaviour> ownItem;

[[maybe_unused]] PuzleItemBehaviour* AsPointer(PuzleItemBehaviour* p) { return p; }
[[maybe_unused]] PuzleItemBehaviour* AsPointer(const Ref<PuzleItemBehaviour>& p) { return p.get(); }

template <class P>
PuzleItemBehaviour* ReadCurrent(P* player) {
    if constexpr (requires { AsPointer(player->currentItem); })
        return AsPointer(player->currentItem);
    else
        return ownItem.get();
}

template <class P>
void WriteCurrent(P* player, PuzleItemBehaviour* item) {
    if constexpr (requires { player->currentItem = item; })
        player->currentItem = item;
    else
        ownItem = item;
}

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

template <class P>
void OwnTake(P* player, PuzleItemBehaviour& item) {
    PlayerHand::Drop();
    player->carryingItem = true;
    WriteCurrent(player, &item);
    if (Rigidbody* body = item.rigidbody()) body->isKinematic = true;
    PutOnLayer(item, "CarryingItem");
    if (Collider* collider = item.collider())
        if (player->controller) Physics::IgnoreCollision(*collider, *player->controller);
    if (player->carryingItemPosition) {
        item.transform().SetParent(player->carryingItemPosition.get(), false);
        item.transform().SetLocalPosition(item.carryingPositionOffset);
        item.transform().SetLocalEulerAngles(item.carryingRotationOffset);
    }
    AudioManager::Get().PlaySound("grab_item");
    if (GamePlayController::instance) GamePlayController::instance->OnTakePuzleItem(&item);
    if (GameUIManager::instance) GameUIManager::instance->OnTakeItem();
}

template <class P>
void OwnDrop(P* player) {
    PuzleItemBehaviour* item = ReadCurrent(player);
    if (!player->carryingItem || !item) return;
    Release(*item);
    if (Rigidbody* body = item->rigidbody())
        body->AddForce(player->ThrowImpulse(item->transform().position()) * item->forceMultiplier, ForceMode::Impulse);
    item->OnDropItem();
    if (GamePlayController::instance) GamePlayController::instance->OnDropPuzleItem(item);
    player->carryingItem = false;
    WriteCurrent(player, nullptr);
}

template <class P>
void OwnUse(P* player) {
    PuzleItemBehaviour* item = ReadCurrent(player);
    if (!player->carryingItem || !item) return;
    item->OnUse();
    if (item->data && item->data->disableOnUse) {
        Release(*item);
        player->carryingItem = false;
        WriteCurrent(player, nullptr);
        if (GameUIManager::instance) GameUIManager::instance->OnDisableItemAfterUse();
    }
}

template <class P>
void TakeWith(P* player, PuzleItemBehaviour& item) {
    if constexpr (requires { player->TakeItem(&item); })
        player->TakeItem(&item);
    else
        OwnTake(player, item);
}

template <class P>
void UseWith(P* player) {
    if constexpr (requires { player->OnUseCurrentItem(); })
        player->OnUseCurrentItem();
    else
        OwnUse(player);
}

template <class P>
void DropWith(P* player) {
    if constexpr (requires { player->DropItem(); })
        player->DropItem();
    else
        OwnDrop(player);
}

}  // namespace

namespace PlayerHand {

PuzleItemBehaviour* Current() {
    PlayerController* player = PlayerController::instance;
    return player ? ReadCurrent(player) : ownItem.get();
}

bool Carrying() { return PlayerController::instance && PlayerController::instance->carryingItem; }

void Set(PuzleItemBehaviour* item, bool carrying) {
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    WriteCurrent(player, item);
    player->carryingItem = carrying;
}

void Clear() {
    ownItem = nullptr;
    Set(nullptr, false);
}

void Take(PuzleItemBehaviour& item) {
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    TakeWith(player, item);
}

void UseCurrent() {
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    UseWith(player);
}

void Drop() {
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    DropWith(player);
}

}  // namespace PlayerHand
