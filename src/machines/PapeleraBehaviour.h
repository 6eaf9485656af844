#pragma once
#include "src/machines/PuzleMachineBehaviour.h"

// A cafeteria bin, searched through the HUD's 6 s progress; one of them (drawn by the cafeteria
// controller) hides the cash register's code note. Each bin can be searched once.
class PapeleraBehaviour : public PuzleMachineBehaviour {
public:
    bool hasCode = false;

    void Interact() override;
    void InteractionAfterLoading() override;
    void InteractActionCancelled() override;
};
