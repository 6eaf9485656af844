#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// A wardrobe-like place to hide in. Standing in its volume offers the hide button; hiding moves the
// view to camPosition and freezes the body; coming out puts the body at enemiePositionToDiscover,
// the spot in front of it where the enemy also goes to pull a seen player out.
class HiddingPlaceBehaviour : public engine::Component {
public:
    bool isHiddenHere = false;
    engine::Ref<engine::Transform> camPosition;               // scene data
    engine::Ref<engine::Transform> enemiePositionToDiscover;  // scene data

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void OnHide();
    void OnExitHide();
};
