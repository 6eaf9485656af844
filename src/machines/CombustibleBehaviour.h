#pragma once
#include "src/items/PuzleItemBehaviour.h"

// The fuel can: a plain carryable item that remembers whether the pump has filled it. The kart's
// load point takes it only full; the warehouse empties it again once the kart is fuelled.
class CombustibleBehaviour : public PuzleItemBehaviour {
public:
    bool lleno = false;

    void FillCombustible() { lleno = true; }
};
