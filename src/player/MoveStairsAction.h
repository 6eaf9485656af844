#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "src/items/InteractableItem.h"
#include "src/items/ItemData.h"
#include "src/core/ItemNames.h"

namespace engine {
class Transform;
}

// A ladder lying on the ground that the player drags into place: once, with a scraping sound, over
// three seconds, after which the climbable ladder appears.
class MoveStairsAction : public InteractableItem {
public:
    static constexpr float kDragTime = 3.f;

    engine::Ref<engine::Transform> finalPosition;                  // scene data
    engine::Ref<engine::GameObject> ladder;                        // scene data
    InteractableItemName itemName = InteractableItemName::LADDER;  // scene data
    // The name and action terms, from the item catalogue's entry; a map without the catalogue (a
    // test map) names them in its scene data.
    std::string nameKey;
    std::string interactionKey;
    InteractableItemData data;  // the catalogue's record

    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    void Interact() override;
    void Initialize() override;
};
