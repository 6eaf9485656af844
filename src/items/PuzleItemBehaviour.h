#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "src/items/InteractableItem.h"
#include "src/items/ItemData.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

class ItemHolderBehaviour;

// A live carryable item: one instance per item for the whole run, created and placed by the
// catalogue, taken into the player's hand, thrown, put in the van and used on puzzles. It glows while
// it lies in the world and rattles (and makes noise for the enemy) when it lands.
class PuzleItemBehaviour : public InteractableItem {
public:
    PuzleItemName itemName = PuzleItemName::NONE;  // set by the catalogue
    std::string nameKey;
    std::string interactionKey;
    engine::Ref<ItemHolderBehaviour> currentHolder;
    bool playerOwned = false;
    PuzleItemData* data = nullptr;  // the record in the catalogue
    engine::Vector3 carryingRotationOffset;  // scene data
    engine::Vector3 carryingPositionOffset;  // scene data
    std::string icon;
    float noiseDistance = 5.f;
    engine::Ref<engine::GameObject> brillo;
    std::string collisionSound;  // scene data
    float minSpeedForPlayCollisionSound = 0.5f;
    float forceMultiplier = 1.f;             // scene data
    bool hasBrilloEnabledByDefault = true;   // scene data

    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    std::string iconSprite() const override;
    void Interact() override;
    void Initialize() override;

    // Virtual operations added here, in slot order.
    virtual void OnTakeItem();
    virtual void OnAddToVan();
    virtual void OnRemoveFromVan();
    virtual void OnDropItem();
    virtual void OnUse();

    void SetLocation(const PuzleItemLocationData& location, ItemHolderBehaviour* holder);
    void OnGamePlaySceneClosed();
    // Authoring: preview and record the in-hand offsets.
    void SetOnPosition();
    void SavePosition();

    void OnCollisionEnter(const engine::Collision& collision) override;

    // The landing volume for a surface tag: 1 on hard floors, 0.5 on grass and untagged ones, 0 (silent)
    // on anything else.
    static float LandingVolume(const std::string& tag);

    engine::Collider* collider() const;
    engine::Rigidbody* rigidbody() const;
};
