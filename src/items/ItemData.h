#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "src/core/GameTypes.h"
#include "src/core/ItemNames.h"

namespace engine {
class GameObject;
}

// A place and an orientation: world coordinates, or local to a holder.
struct PuzleItemLocationData {
    engine::Vector3 position;
    engine::Vector3 rotation;  // Euler angles, degrees

    PuzleItemLocationData() = default;
    PuzleItemLocationData(engine::Vector3 p, engine::Vector3 euler) : position(p), rotation(euler) {}
};

// One candidate start place of an item on one map; holderID -1 means a world position.
struct PuzleItemLocationByScene {
    GameScene scene = GameScene::MENU;
    int holderID = -1;
    PuzleItemLocationData startLocation;
};

// Where an item was last left, in world coordinates, with the map.
struct PuzleItemTempLocation : PuzleItemLocationData {
    GameScene scene = GameScene::MENU;

    PuzleItemTempLocation() = default;
    PuzleItemTempLocation(GameScene map, engine::Vector3 p, engine::Vector3 euler)
        : PuzleItemLocationData(p, euler), scene(map) {}
};

// One carryable item of the catalogue: its template, texts and candidate places, and what the game
// in progress knows about it (moved, used, in the van, in the hand).
struct PuzleItemData {
    PuzleItemName name = PuzleItemName::NONE;
    std::string puzleItemTemplate;  // prefab name under content/prefabs ("" = no live instance)
    std::string icon;               // sprite name
    std::vector<PuzleItemLocationByScene> locations;
    std::optional<PuzleItemLocationByScene> sceneLocation;
    PuzleItemTempLocation tempLocation;
    bool isDirty = false;
    bool isUsed = false;
    bool insideVan = false;
    bool travellingWithPlayer = false;
    bool locationTipAvailableSinceStart = false;
    bool disableOnUse = false;
    std::string nameKey;
    std::string interactionKey;
    std::string interactSprite;  // sprite name
    engine::Ref<engine::GameObject> instance;

    bool consumed() const { return isUsed && disableOnUse; }
};

// One kind of fixed interactable object: its texts and HUD icon.
struct InteractableItemData {
    InteractableItemName name = InteractableItemName::DOOR;
    std::string nameKey;
    std::string interactionKey;
    std::string tryInteractionKey;
    std::string interactSprite;
};
