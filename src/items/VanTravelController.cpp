/*
 * Keeps the cargo as a list of item names and places, so it can be rebuilt from the item registry
 * after a map change. Outside travel, OnAddItem and OnRemoveItem edit the list. OnLeaveLocation
 * freezes it and records each item's place relative to the van; OnArriveToLocation unfreezes it
 * and applies those places to the new van.
 */
#include "src/items/VanTravelController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzleItemBehaviour.h"

using namespace engine;

namespace {
void MakeKinematic(GameObject& object) {
    if (Rigidbody* body = object.GetComponent<Rigidbody>()) body->isKinematic = true;
}
std::string VectorText(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
}  // namespace

void VanTravelController::Awake() {
    // A second copy destroys itself and the first keeps its list. Returning before the assignment
    // also means the copy's OnDestroy leaves instance alone.
    if (instance && instance != this) {
        Object::Destroy(&gameObject());
        return;
    }
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
    items.clear();
}

void VanTravelController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void VanTravelController::OnStartGameplay() { items.clear(); }

bool VanTravelController::Carries(PuzleItemName name) const {
    return std::any_of(items.begin(), items.end(), [name](const VanItem& entry) { return entry.itemName == name; });
}

void VanTravelController::OnAddItem(PuzleItemBehaviour* item) {
    // Changes are ignored while leaving, so trigger events during the map change cannot alter the
    // list. Skipping a listed name keeps one entry per name.
    if (leaving || !item || Carries(item->itemName)) return;
    // The place stays zero until OnLeaveLocation measures it.
    items.push_back({item->itemName, Vector3::zero(), Vector3::zero()});
}

void VanTravelController::OnRemoveItem(PuzleItemBehaviour* item) {
    if (leaving || !item) return;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [item](const VanItem& entry) { return entry.itemName == item->itemName; }),
                items.end());
}

void VanTravelController::OnLeaveLocation(GameObject* van) {
    // Set before the early return, so the list is frozen even without a registry or van.
    leaving = true;
    InteractableItemsManager* registry = InteractableItemsManager::instance;
    if (!registry || !van) return;
    for (VanItem& entry : items) {
        PuzleItemBehaviour* item = registry->GetPuzleItem(entry.itemName);
        if (!item) continue;
        // Parenting comes first, because only then are the local values relative to the van. With
        // the world pose kept, an unrotated, unscaled van at x = 10 and an item at x = 12 give a
        // local x of 2.
        item->transform().SetParent(&van->transform(), true);
        entry.vanPosition = item->transform().localPosition();
        entry.vanRotation = item->transform().localEulerAngles();
        Log::Info("SaveTransformData pos = " + VectorText(entry.vanPosition) + ", euler = " + VectorText(entry.vanRotation));
        MakeKinematic(item->gameObject());
    }
}

void VanTravelController::OnArriveToLocation(GameObject* van) {
    leaving = false;
    InteractableItemsManager* registry = InteractableItemsManager::instance;
    if (!registry || !van) return;
    for (const VanItem& entry : items) {
        PuzleItemBehaviour* item = registry->GetPuzleItem(entry.itemName);
        // An item this map's registry does not have is skipped, but its entry stays in the list
        // for a later map.
        if (!item) continue;
        item->transform().SetParent(&van->transform(), false);
        item->transform().SetLocalPosition(entry.vanPosition);
        item->transform().SetLocalEulerAngles(entry.vanRotation);
        item->gameObject().SetActive(true);
        MakeKinematic(item->gameObject());
    }
}
