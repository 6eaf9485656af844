#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "src/items/InteractableItem.h"
#include "src/core/ItemNames.h"

namespace engine {
class Transform;
}

// A jump between two points: interacting walks the player toward the nearer end when he stands more
// than half a metre from it, then jumps him in an arc to the farther end.
class JumpAction : public InteractableItem {
public:
    static constexpr float kAutoMoveDistance = 0.5f;
    static constexpr float kAutoMoveTime = 0.25f;
    static constexpr float kStartDelay = 0.1f;

    InteractableItemName interactableItemName = InteractableItemName::DOOR;  // scene data
    // The name and action terms, from the item catalogue's entry; a map without the catalogue (a
    // test map) names them in its scene data.
    std::string nameKey;
    std::string interactionKey;
    engine::Ref<engine::Transform> p1;  // scene data
    engine::Ref<engine::Transform> p2;  // scene data
    float jumpHeight = 1.f;
    float jumpDuration = 1.f;
    bool fixHeightToPlayer = false;    // scene data
    float distanceForAutoMove = 0.5f;  // scene data, not read: the auto-move distance is fixed
    bool interacting = false;

    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    void Interact() override;
    void Initialize() override;

    // The jump's target: whichever end is farther from the player (p2 on a tie).
    engine::Transform* GetNearestPoint() const;
    // The take-off point: whichever end is nearer (p2 on a tie).
    engine::Transform* GetCurrentPoint() const;

    engine::Routine OnJump();
};
