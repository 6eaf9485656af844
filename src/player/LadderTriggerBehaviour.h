#pragma once
#include "engine/core/Component.h"

// A volume in which the player climbs: while his body stays inside, pushing forward moves him along
// the view, so looking up climbs. The enemy climbs here too.
class LadderTriggerBehaviour : public engine::Component {
public:
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
