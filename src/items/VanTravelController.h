#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "src/core/ItemNames.h"

class PuzleItemBehaviour;

// One item riding in the van's cargo space, with its place inside the van.
struct VanItem {
    PuzleItemName itemName = PuzleItemName::NONE;
    engine::Vector3 vanPosition;  // local to the van
    engine::Vector3 vanRotation;  // local Euler angles
};

// The van's cargo for the whole run: what the player put in the back rides to the next map and
// reappears in the same places inside that map's van. Only a new game empties it.
class VanTravelController : public engine::Component {
public:
    static inline VanTravelController* instance = nullptr;

    std::vector<VanItem> items;
    bool leaving = false;  // from leaving a map until arriving on the next

    void Awake() override;
    void OnDestroy() override;

    void OnStartGameplay();
    // The map is being left: every cargo item is parented to `van` and its place kept.
    void OnLeaveLocation(engine::GameObject* van);
    // Arrived: every cargo item is put in its place inside the new map's `van`.
    void OnArriveToLocation(engine::GameObject* van);
    void OnStartTravel() {}
    void OnAddItem(PuzleItemBehaviour* item);
    void OnRemoveItem(PuzleItemBehaviour* item);

    bool Carries(PuzleItemName name) const;
};
