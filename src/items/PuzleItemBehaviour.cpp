/*
 * Carries one item through being taken, dropped, used up, stored in the van and placed in a scene.
 * Interact leads to OnTakeItem, which hands the item to PlayerHand; PlayerHand later calls back
 * OnDropItem or OnUse. The catalogue record behind data keeps what has happened to the item, while
 * playerOwned, the collider and the glow follow whether it is being carried.
 */
#include "src/items/PuzleItemBehaviour.h"

#include "src/items/VanTravelController.h"

#include "src/core/GameEvents.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "src/items/CurrentMap.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/ItemHolderBehaviour.h"
#include "src/items/PlayerHand.h"

using namespace engine;

// The name is looked up through the catalogue by itemName, not through nameKey, and is empty while
// no catalogue exists.
std::string PuzleItemBehaviour::localizedName() const {
    InteractableItemsManager* catalogue = InteractableItemsManager::instance;
    return catalogue ? catalogue->GetCustomNameByKey(itemName) : std::string();
}

std::string PuzleItemBehaviour::localizedInteractionName() const {
    return LocalizationManager::GetTranslation(interactionKey);
}

std::string PuzleItemBehaviour::iconSprite() const {
    if (!icon.empty()) return icon;
    return InteractableItemsManager::instance ? InteractableItemsManager::instance->defaultInteractSprite : std::string();
}

void PuzleItemBehaviour::Initialize() {
    InteractableItemsManager* catalogue = InteractableItemsManager::instance;
    // itemName must be set before this runs, since it selects the record; without a record the
    // keys and icon keep their present values.
    data = catalogue ? catalogue->GetPuzleItemData(itemName) : nullptr;
    if (data) {
        nameKey = data->nameKey;
        interactionKey = data->interactionKey;
        icon = data->interactSprite;
    }
    // The glow child is optional: without it brillo stays null, which is why taking and dropping
    // test it.
    if (Transform* glow = transform().Find("EfectoBrillo")) {
        brillo = &glow->gameObject();
        brillo->SetActive(hasBrilloEnabledByDefault);
    }
    InteractableItem::Initialize();
}

Collider* PuzleItemBehaviour::collider() const { return GetComponent<Collider>(); }
Rigidbody* PuzleItemBehaviour::rigidbody() const { return GetComponent<Rigidbody>(); }

void PuzleItemBehaviour::Interact() {
    // A carried item ignores further interaction. Otherwise PlayerHand::Take would first drop this
    // same item, turning its collider back on and clearing playerOwned while it is held.
    if (!playerOwned) OnTakeItem();
}

void PuzleItemBehaviour::OnTakeItem() {
    const GameScene map = CurrentGameMap();
    if (data) {
        data->isDirty = true;
        // Must be recorded before PlayerHand::Take starts the glide to the hand, after which the
        // transform no longer tells where the item was picked up.
        data->tempLocation = PuzleItemTempLocation(map, transform().position(), transform().eulerAngles());
        if (data->insideVan) OnRemoveFromVan();
    }
    // The collider stays off while the item is carried; OnDropItem turns it on again.
    if (Collider* own = collider()) own->SetEnabled(false);
    playerOwned = true;
    PlayerHand::Take(*this);
    if (brillo) brillo->SetActive(false);
    // The hints radar, when it points at this item, is switched off here once the hints window exists.
}

void PuzleItemBehaviour::OnDropItem() {
    if (Collider* own = collider()) own->SetEnabled(true);
    playerOwned = false;
    if (brillo) brillo->SetActive(true);
}

void PuzleItemBehaviour::OnUse() {
    // PlayerHand::UseCurrent reads the same disableOnUse flag after this returns and then empties
    // the hand, so this method leaves the hand alone.
    if (!data) return;
    data->isUsed = true;
    if (data->disableOnUse) {
        // Used up: gone from the game, and no longer the player's.
        gameObject().SetActive(false);
        interactionAvailable = false;
        playerOwned = false;
    }
}

void PuzleItemBehaviour::OnAddToVan() {
    if (data) data->insideVan = true;
    if (VanTravelController::instance) VanTravelController::instance->OnAddItem(this);
}

void PuzleItemBehaviour::OnRemoveFromVan() {
    if (data) data->insideVan = false;
    if (VanTravelController::instance) VanTravelController::instance->OnRemoveItem(this);
}

// With a holder the location is relative to the transform's current parent, otherwise it is in
// world space: (0, 1, 0) means one unit above the parent's origin or above the world's. The parent
// is not set here, so it must already be right.
void PuzleItemBehaviour::SetLocation(const PuzleItemLocationData& location, ItemHolderBehaviour* holder) {
    currentHolder = holder;
    if (holder) {
        transform().SetLocalPosition(location.position);
        transform().SetLocalEulerAngles(location.rotation);
    } else {
        transform().SetPosition(location.position);
        transform().SetEulerAngles(location.rotation);
    }
    gameObject().SetActive(true);
}

void PuzleItemBehaviour::OnGamePlaySceneClosed() {
    // The item is hidden and put under the catalogue instead of its scene parent; SetLocation
    // activates it again.
    gameObject().SetActive(false);
    if (InteractableItemsManager::instance)
        transform().SetParent(&InteractableItemsManager::instance->transform(), true);
}

void PuzleItemBehaviour::SetOnPosition() {
    transform().SetLocalPosition(carryingPositionOffset);
    transform().SetLocalEulerAngles(carryingRotationOffset);
}

// The reverse of SetOnPosition: pose the item under its hand parent first, because local values
// are stored.
void PuzleItemBehaviour::SavePosition() {
    carryingPositionOffset = transform().localPosition();
    carryingRotationOffset = transform().localEulerAngles();
}

float PuzleItemBehaviour::LandingVolume(const std::string& tag) {
    if (tag == "HardSurface" || tag == "StonesFloor") return 1.f;
    if (tag == "Grass" || tag == "Untagged" || tag.empty()) return 0.5f;
    return 0.f;
}

void PuzleItemBehaviour::OnCollisionEnter(const Collision& collision) {
    const std::string tag = collision.gameObject ? collision.gameObject->tag() : std::string();
    // The impact speed: the bodies' relative velocity just before the contact.
    const float speed = collision.relativeVelocity.magnitude();
    // The threshold itself is silent: with the default 0.5, a speed of 0.5 returns and 0.6 goes
    // on.
    if (!(speed > minSpeedForPlayCollisionSound)) return;
    const float volume = LandingVolume(tag);
    // A silent surface raises no noise event either. On grass the sound plays at 0.5, yet the
    // noise still carries the full noiseDistance.
    if (volume <= 0.f) return;
    AudioManager::Get().PlaySound3DAtVector(collisionSound, transform().position(), volume);
    GameEvents::noise.Raise(transform().position(), noiseDistance, tag);
}
