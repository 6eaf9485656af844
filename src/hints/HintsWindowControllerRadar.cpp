// The hints radar: the distance to one item on the HUD, four times a second of game time.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/Gameplay.h"
#include "src/hints/HintsWindowController.h"
#include "src/hud/GameUIManager.h"
#include "src/items/CurrentMap.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/PuzlesManager.h"
#include "src/player/PlayerController.h"

using namespace engine;

// Null while no items manager exists, so callers have to check. The card branch needs both a game
// in progress and a PuzlesManager; otherwise the card is looked up by its own name like the rest.
PuzleItemData* HintsWindowController::TrackedItemData(PuzleItemName recordName) {
    InteractableItemsManager* items = InteractableItemsManager::instance;
    if (!items) return nullptr;
    if (recordName == PuzleItemName::TARJETA_IDENTIFICACION_1 && Gameplay::instance &&
        PuzlesManager::instance)
        return items->GetPuzleItemData(PuzlesManager::instance->GetCardItemById());
    return items->GetPuzleItemData(recordName);
}

bool HintsWindowController::ItemOnCurrentMap(const PuzleItemData& record) {
    if (!Gameplay::instance || record.consumed()) return false;
    // An item in the hand travels with the player, so it is ruled out before its stored location
    // is looked at.
    if (PlayerHand::Carrying() && PlayerHand::Current() && PlayerHand::Current()->itemName == record.name)
        return false;
    const GameScene map = CurrentGameMap();
    // A dirty record is placed by tempLocation, which then overrides the scene location. Any other
    // record uses sceneLocation, and a null one there counts as not on this map.
    if (record.isDirty) return record.tempLocation.scene == map;
    return record.sceneLocation && record.sceneLocation->scene == map;
}

// Gives 0 when the item has no instance or there is no player, which the HUD prints as "0.0m".
float HintsWindowController::DistanceTo(const PuzleItemData& record) {
    if (!record.instance || !PlayerController::instance) return 0.f;
    return Vector3::Distance(PlayerController::instance->transform().position(),
                             record.instance->transform().position());
}

void HintsWindowController::OnEnableRadarOnItem(HintPuzleItemData& item) {
    // Switching items clears the previous record's booster flag; restarting on the same item
    // leaves its flag alone.
    if (usingRadarItem && usingRadarItem != &item) usingRadarItem->locationBoosterEnabled = false;
    // Must run before the new item is stored: it stops the old loop, so two never write to the
    // label, and it resets usingRadarItem to null.
    if (usingRadarItem) OnDisableRadarOnItem(*usingRadarItem);
    usingRadarItem = &item;
    radarLoop_ = StartCoroutine(OnEnableRadarForTransform(TrackedItemData(item.puzleItemName)));
}

Routine HintsWindowController::OnEnableRadarForTransform(PuzleItemData* item) {
    if (!item) co_return;
    GameUIManager* hud = GameUIManager::instance;
    if (hud && InteractableItemsManager::instance)
        hud->OnEnableRadar(InteractableItemsManager::instance->GetCustomNameByKey(item->name));
    // The loop has no exit of its own and ends through StopRadarLoop. The record is held by
    // pointer across each wait, so it must outlive the loop.
    while (true) {
        if (GameUIManager::instance) GameUIManager::instance->OnUpdateRadar(DistanceTo(*item));
        co_await WaitForSeconds(kRadarStepSeconds);
    }
}

void HintsWindowController::StopRadarLoop() {
    if (radarLoop_) StopCoroutine(radarLoop_);
    radarLoop_ = {};
}

// Records are compared by address, so a copy of the tracked record is refused.
void HintsWindowController::OnDisableRadarOnItem(HintPuzleItemData& item) {
    if (&item != usingRadarItem) {
        Log::Error("No se puede deshabilitar un item que no se estaba usando en el radar...");
        return;
    }
    StopRadarLoop();
    usingRadarItem = nullptr;
    if (GameUIManager::instance) GameUIManager::instance->OnDisableRadar();
}

// Unlike OnDisableRadarOnItem, this also clears the booster flag and may be called with nothing
// tracked.
void HintsWindowController::OnDisableRadar() {
    if (usingRadarItem) usingRadarItem->locationBoosterEnabled = false;
    StopRadarLoop();
    usingRadarItem = nullptr;
    if (GameUIManager::instance) GameUIManager::instance->OnDisableRadar();
}
