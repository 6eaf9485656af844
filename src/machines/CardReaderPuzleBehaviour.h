#pragma once
#include "src/items/UsePuzleItemAction.h"

// A card reader by a locked door: the drawn worker's card opens it; any other identity card is
// refused loudly enough for the enemy to hear.
class CardReaderPuzleBehaviour : public UsePuzleItemAction {
public:
    static constexpr float kWrongCardNoise = 15.f;
    void InteractAction() override;
};
