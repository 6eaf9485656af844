#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "src/items/ItemData.h"

namespace engine {
class Transform;
}

class ItemHolderBehaviour;
class PuzleItemBehaviour;

// The game-wide catalogue of items: the carryable-item table and the fixed-object table, and one live
// instance of every templated item, kept under this object for the whole run. Each map's start puts
// the map's items in place: on the first map of a game at a place drawn from the candidates, after that
// where the player last left them. In memory only; the menu forgets it.
class InteractableItemsManager : public engine::Component {
public:
    static inline InteractableItemsManager* instance = nullptr;

    std::vector<PuzleItemData> puzleItems;           // scene data, designer order
    std::string defaultInteractSprite;               // scene data
    std::vector<InteractableItemData> interactableItems;  // scene data
    std::vector<engine::Ref<PuzleItemBehaviour>> puzleItemInstances;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InstantiateAllItems();
    PuzleItemBehaviour* InstantiateItem(PuzleItemData& itemData);
    void Initialize(GameScene gameScene, const std::vector<ItemHolderBehaviour*>& itemHolders, bool firstTime);
    void UpdateItemPosition(PuzleItemBehaviour& item, PuzleItemData& data, const PuzleItemLocationByScene* location,
                            ItemHolderBehaviour* itemHolder);
    void FinishGameplayScene();
    void OnGameplaySceneClosed();
    void ResetData();

    PuzleItemBehaviour* GetPuzleItem(PuzleItemName itemName) const;
    PuzleItemData* GetPuzleItemData(PuzleItemName n);
    const InteractableItemData* GetInteractableItemData(InteractableItemName n) const;
    std::string GetCustomNameByKey(PuzleItemName n);
    static void SetLayer(int newLayer, engine::Transform& trans);

    // The item in the player's hand, or nullptr.
    PuzleItemBehaviour* HeldItem() const;

    // Whether the enemy trapped the player in the neighbourhood during this game (the enemy sets it);
    // it keeps the slingshot in the neighbourhood.
    static inline bool trappedPlayerOnBarrio = false;

private:
    GameScene CurrentMap() const;
};
