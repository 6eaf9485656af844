#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PuzleItemBehaviour;

// A place in a map that items can sit in (a jacket, a drawer, a shelf), matched by ID against the
// catalogue's location records.
class ItemHolderBehaviour : public engine::Component {
public:
    int ID = 0;  // scene data, unique within a map
    std::vector<engine::Ref<PuzleItemBehaviour>> puzleItems;

    void Initialize() { puzleItems.clear(); }
    void OnSetItemLocation(PuzleItemBehaviour* item);
    void OnTakeItemFromLocation(PuzleItemBehaviour* item);
};
