#pragma once
#include "src/machines/PuzleMachineBehaviour.h"

// The cafeteria's cash register: opened with its code note in the hand (the note is kept).
class CajaRegistradoraBehaviour : public PuzleMachineBehaviour {
public:
    PuzleItemName neededItemName = PuzleItemName::NONE;  // scene data
    void Interact() override;
};
