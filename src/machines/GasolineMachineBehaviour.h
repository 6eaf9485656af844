#pragma once
#include "src/machines/PuzleMachineBehaviour.h"

// The fuel pump: holding the empty can, the player keeps looking at the pump while it fills (the
// HUD's 6 s progress); looking away stops it and the can stays empty.
class GasolineMachineBehaviour : public PuzleMachineBehaviour {
public:
    PuzleItemName neededItemName = PuzleItemName::NONE;  // scene data

    void Interact() override;
    void InteractionAfterLoading() override;
    void InteractActionCancelled() override;
};
