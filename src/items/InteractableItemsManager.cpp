/*
 * Owns the puzzle item objects and decides where each one stands on the current map. Start creates
 * them hidden, Initialize draws their locations for a new game and places those that belong to the
 * map, and FinishGameplayScene stores the poses of moved items before the map is left. ResetData
 * puts records and objects back for another game. Records and objects are separate lists joined by
 * item name; a record's isDirty flag makes its tempLocation count instead of the drawn
 * sceneLocation.
 */
#include "src/items/InteractableItemsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/SceneLoader.h"
#include "src/items/CurrentMap.h"
#include "src/items/ItemHolderBehaviour.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/PuzlesManager.h"

using namespace engine;

namespace {

// Keeps physics from moving an item that was put somewhere; an item without a body is left alone.
void MakeKinematic(PuzleItemBehaviour& item) {
    if (Rigidbody* body = item.rigidbody()) body->isKinematic = true;
}

// The worker-name entry an identity card shows, or -1 for any other item.
int WorkerIndexOfCard(PuzleItemName n) {
    switch (n) {
        case PuzleItemName::TARJETA_IDENTIFICACION_1: return 0;
        case PuzleItemName::TARJETA_IDENTIFICACION_2: return 1;
        case PuzleItemName::TARJETA_IDENTIFICACION_3: return 2;
        case PuzleItemName::TARJETA_IDENTIFICACION_4: return 3;
        case PuzleItemName::TARJETA_IDENTIFICACION_5: return 4;
        case PuzleItemName::TARJETA_IDENTIFICACION_6: return 5;
        case PuzleItemName::TARJETA_IDENTIFICACION_7: return 6;
        default: return -1;
    }
}

}  // namespace

void InteractableItemsManager::Awake() {
    instance = this;
    // The items are created as children of this object, so they outlive a scene change along with
    // it.
    Object::DontDestroyOnLoad(gameObject());
}

void InteractableItemsManager::Start() { InstantiateAllItems(); }

void InteractableItemsManager::OnDestroy() {
    // Cleared only by the registered manager, so that destroying an older one does not unregister
    // its successor.
    if (instance == this) instance = nullptr;
}

GameScene InteractableItemsManager::CurrentMap() const { return CurrentGameMap(); }

void InteractableItemsManager::InstantiateAllItems() {
    puzleItemInstances.clear();
    for (PuzleItemData& record : puzleItems) {
        // A record without a template gets no object, so there is nothing to place or draw for; it
        // simply takes its first location, if it has one.
        if (record.puzleItemTemplate.empty()) {
            if (!record.locations.empty()) record.sceneLocation = record.locations[0];
            continue;
        }
        if (PuzleItemBehaviour* item = InstantiateItem(record)) puzleItemInstances.emplace_back(item);
    }
}

PuzleItemBehaviour* InteractableItemsManager::InstantiateItem(PuzleItemData& itemData) {
    GameObject* object = Instantiate(itemData.puzleItemTemplate, &transform());
    if (!object) return nullptr;
    std::string templateName = itemData.puzleItemTemplate;
    // Keeps what follows the last slash: "Items/Key" becomes "Key" and the object is named
    // "PuzleItem_Key". A name without a slash is used whole.
    if (const size_t slash = templateName.rfind('/'); slash != std::string::npos) templateName.erase(0, slash + 1);
    object->SetName("PuzleItem_" + templateName);
    // Hidden until Initialize finds that the item belongs to the map being played.
    object->SetActive(false);
    PuzleItemBehaviour* item = object->GetComponent<PuzleItemBehaviour>();
    // Without the component nothing could place or find the object, so it is destroyed, and the
    // null result keeps it out of the instance list.
    if (!item) {
        Log::Error("El prefab " + itemData.puzleItemTemplate + " no tiene PuzleItemBehaviour");
        Object::Destroy(object);
        return nullptr;
    }
    item->itemName = itemData.name;
    itemData.instance = object;
    item->Initialize();  // binds the record now that the item knows its name
    return item;
}

void InteractableItemsManager::Initialize(GameScene gameScene, const std::vector<ItemHolderBehaviour*>& itemHolders,
                                          bool firstTime) {
    (void)gameScene;  // the map comes from the game manager, which names the same one
    const GameScene current = CurrentMap();
    // Locations are drawn only for a new game. Later calls reuse the stored sceneLocation, so an
    // untouched item is found where it was before.
    if (firstTime) {
        for (const Ref<PuzleItemBehaviour>& ref : puzleItemInstances) {
            if (!ref) continue;
            PuzleItemData* record = GetPuzleItemData(ref->itemName);
            if (!record || record->locations.empty()) continue;
            if (record->name == PuzleItemName::LLAVE_GUARDA) {
                // The upper bound is exclusive, as the indexing below also requires, so the jacket
                // is 0, 1 or 2. It is shared through idChaqueta so that the puzzle and the key
                // agree. With jacket 1 and holder IDs 0, 1, 1, 2, the key goes to one of the two
                // middle locations; with no match it has no location and is not placed.
                const int jacket = Random::Range(0, 3);
                if (PuzlesManager::instance) PuzlesManager::instance->idChaqueta = jacket;
                std::vector<const PuzleItemLocationByScene*> inJacket;
                for (const PuzleItemLocationByScene& location : record->locations)
                    if (location.holderID == jacket) inJacket.push_back(&location);
                if (!inJacket.empty())
                    record->sceneLocation = *inJacket[static_cast<size_t>(Random::Range(0, static_cast<int>(inJacket.size())))];
                else
                    record->sceneLocation.reset();
            } else if (record->name == PuzleItemName::TIRACHINAS) {
                Log::Info("cambiar location tirachinas a 0");
                // Not drawn: this item starts at its first location, and FinishGameplayScene may
                // later switch it to the second.
                record->sceneLocation = record->locations[0];
            } else {
                const int pick = Random::Range(0, static_cast<int>(record->locations.size()));
                record->sceneLocation = record->locations[static_cast<size_t>(pick)];
            }
        }
    }
    for (const Ref<PuzleItemBehaviour>& ref : puzleItemInstances) {
        PuzleItemBehaviour* item = ref.get();
        if (!item) continue;
        PuzleItemData* record = GetPuzleItemData(item->itemName);
        if (!record) continue;
        // Consumed items and those travelling with the player are left out. Of the rest, a moved
        // item outside the van qualifies only on the map where it was left: with a tempLocation on
        // another map it ends in the last branch and is not touched.
        const bool candidate = !record->consumed() &&
                               (record->insideVan || !record->isDirty || record->tempLocation.scene == current) &&
                               !record->travellingWithPlayer;
        if (candidate && record->isDirty) {
            Log::Info("2 - Colocar item " + item->gameObject().name());
            // An item in the van is accounted for there, so it is not put down on the map.
            if (record->insideVan) continue;
            item->gameObject().SetActive(true);
            // No location or holder is passed, because a moved item takes its pose from
            // tempLocation.
            UpdateItemPosition(*item, *record, nullptr, nullptr);
            MakeKinematic(*item);
        } else if (candidate && record->sceneLocation && record->sceneLocation->scene == current) {
            Log::Info("1 - Colocar item " + item->gameObject().name());
            ItemHolderBehaviour* holder = nullptr;
            // The first holder with the matching ID wins. If none matches, holder stays null and
            // the item is placed without being attached to one.
            for (ItemHolderBehaviour* h : itemHolders)
                if (h && h->ID == record->sceneLocation->holderID) {
                    holder = h;
                    break;
                }
            // A copy, so that the pointer passed on stays valid even if the record changes during
            // placement.
            const PuzleItemLocationByScene location = *record->sceneLocation;
            UpdateItemPosition(*item, *record, &location, holder);
            item->gameObject().SetActive(true);
            MakeKinematic(*item);
        } else {
            Log::Info("El item " + ToString(item->itemName) + " no corresponde a este escena");
        }
    }
}

void InteractableItemsManager::UpdateItemPosition(PuzleItemBehaviour& item, PuzleItemData& data,
                                                  const PuzleItemLocationByScene* location,
                                                  ItemHolderBehaviour* itemHolder) {
    // A moved item ignores location and holder: it is detached and put back where it was left.
    // Otherwise the holder, if there is one, becomes the parent and is told of the item before the
    // location is applied.
    if (data.isDirty) {
        item.transform().SetParent(nullptr, true);
        item.SetLocation(data.tempLocation, nullptr);
        return;
    }
    Log::Info("Update item position for " + ToString(item.itemName));
    if (itemHolder) {
        Log::Info("On holder ID = " + std::to_string(itemHolder->ID));
        item.transform().SetParent(&itemHolder->transform(), true);
        itemHolder->OnSetItemLocation(&item);
    }
    if (location) item.SetLocation(location->startLocation, itemHolder);
}

void InteractableItemsManager::FinishGameplayScene() {
    const GameScene current = CurrentMap();
    PuzleItemBehaviour* held = HeldItem();
    for (const Ref<PuzleItemBehaviour>& ref : puzleItemInstances) {
        PuzleItemBehaviour* item = ref.get();
        if (!item) continue;
        PuzleItemData* record = GetPuzleItemData(item->itemName);
        if (!record || record->consumed()) continue;
        // A moved item left on another map keeps the pose recorded there; going on would overwrite
        // it with this map.
        if (record->isDirty && record->tempLocation.scene != current) continue;
        // What the player holds leaves with them, so no pose is stored for it here.
        if (item == held) continue;
        bool recorded = false;
        if (record->isDirty && !record->insideVan) {
            MakeKinematic(*item);
            record->tempLocation =
                PuzleItemTempLocation(current, item->transform().position(), item->transform().eulerAngles());
            // Back under the manager, which survives scene loads, so the item is not lost with the
            // map.
            item->transform().SetParent(&transform(), true);
            recorded = true;
        }
        // Leaving BARRIO without the trapped flag sends this item to its second location, hence
        // the size check. If its pose was recorded just above, isDirty is cleared as well, since
        // otherwise the next Initialize would use tempLocation and ignore the new place. An item
        // in the player's hand never gets this far.
        if (current == GameScene::BARRIO && !trappedPlayerOnBarrio && record->name == PuzleItemName::TIRACHINAS &&
            record->locations.size() > 1) {
            record->sceneLocation = record->locations[1];
            if (recorded) {
                record->isDirty = false;
                Log::Info("El tirachinas saldrá en el almacén - 1");
            } else {
                Log::Info("El tirachinas saldrá en el almacén - 2");
            }
        }
    }
}

void InteractableItemsManager::OnGameplaySceneClosed() {
    for (const Ref<PuzleItemBehaviour>& ref : puzleItemInstances)
        if (ref) ref->OnGamePlaySceneClosed();
}

// Forgets everything the last game did to the records, then makes each object usable, unowned and
// hidden again. With sceneLocation emptied, the objects have nowhere to stand until Initialize is
// called with firstTime.
void InteractableItemsManager::ResetData() {
    for (PuzleItemData& record : puzleItems) {
        record.isDirty = false;
        record.isUsed = false;
        record.insideVan = false;
        record.travellingWithPlayer = false;
        record.tempLocation.scene = GameScene::MENU;
        record.sceneLocation.reset();
    }
    const int interactable = LayerMask::NameToLayer("Interactable");
    for (const Ref<PuzleItemBehaviour>& ref : puzleItemInstances) {
        PuzleItemBehaviour* item = ref.get();
        if (!item) continue;
        item->interactionAvailable = true;
        item->playerOwned = false;
        if (Collider* collider = item->collider()) collider->SetEnabled(true);
        MakeKinematic(*item);
        item->Initialize();
        // Skipped when the lookup gives a negative number, which means that no such layer is
        // defined.
        if (interactable >= 0) SetLayer(interactable, item->transform());
        item->gameObject().SetActive(false);
    }
}

PuzleItemBehaviour* InteractableItemsManager::GetPuzleItem(PuzleItemName itemName) const {
    for (const Ref<PuzleItemBehaviour>& ref : puzleItemInstances)
        if (ref && ref->itemName == itemName) return ref.get();
    return nullptr;
}

// The pointer leads into the shared list itself, so changes made through it are seen by every
// later lookup. The first record of that name wins, and an unknown name gives null.
PuzleItemData* InteractableItemsManager::GetPuzleItemData(PuzleItemName n) {
    for (PuzleItemData& record : puzleItems)
        if (record.name == n) return &record;
    return nullptr;
}

const InteractableItemData* InteractableItemsManager::GetInteractableItemData(InteractableItemName n) const {
    for (const InteractableItemData& record : interactableItems)
        if (record.name == n) return &record;
    return nullptr;
}

std::string InteractableItemsManager::GetCustomNameByKey(PuzleItemName n) {
    const PuzleItemData* record = GetPuzleItemData(n);
    if (!record) return {};
    std::string text = LocalizationManager::GetTranslation(record->nameKey);
    const int worker = WorkerIndexOfCard(n);
    // An item that is not an identity card keeps its plain translation, and so does a card when no
    // puzzle manager exists.
    if (worker < 0 || !PuzlesManager::instance) return text;
    const std::vector<std::string>& names = PuzlesManager::instance->trabajadores;
    if (worker >= static_cast<int>(names.size())) return text;
    // Card TARJETA_IDENTIFICACION_3 has index 2, so the three characters of the first "{0}" give
    // way to the third worker's name. A text without the placeholder is returned unchanged.
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, names[static_cast<size_t>(worker)]);
    return text;
}

void InteractableItemsManager::SetLayer(int newLayer, Transform& trans) {
    trans.gameObject().SetLayer(newLayer);
    // A layer belongs to one object and is not inherited, so the whole hierarchy is walked.
    for (int i = 0; i < trans.childCount(); ++i) SetLayer(newLayer, *trans.GetChild(i));
}

// The hand counts only when it has an item and is carrying; its current item alone is not enough.
// Failing that, the first item marked playerOwned is taken, or null. FinishGameplayScene relies on
// this to leave the held item out.
PuzleItemBehaviour* InteractableItemsManager::HeldItem() const {
    if (PuzleItemBehaviour* current = PlayerHand::Current(); current && PlayerHand::Carrying()) return current;
    for (const Ref<PuzleItemBehaviour>& ref : puzleItemInstances)
        if (ref && ref->playerOwned) return ref.get();
    return nullptr;
}
