#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// The base of everything the player can point at and use: carryable items, doors and drawers,
// buttons, levers, notes, jump points. The player's view selects it (PlayerInteraction), the HUD
// shows its texts and icon, the interact button calls Interact(), and a rewarded video watched to
// the end completes it through CompleteInteract().
class InteractableItem : public engine::Component {
public:
    engine::Ref<engine::Transform> mTrans;
    bool interactionAvailable = true;
    bool canCompleteWithRV = false;            // scene data
    std::string interactionName = "not_used";  // scene data: label sent with the completing video

    // Virtual operations, in slot order.
    virtual std::string localizedName() const;
    virtual std::string localizedInteractionName() const;
    virtual std::string iconSprite() const;  // a sprite name of the UI sprite library
    virtual std::string localizedTryInteractionName() const;
    virtual void Interact();
    virtual void CompleteInteract();
    virtual void Initialize();
    // A held (hold-to-interact) action on this object finished, or was cancelled by looking away.
    virtual void InteractionAfterLoading() {}
    virtual void InteractActionCancelled() {}

    void Awake() override;
};
