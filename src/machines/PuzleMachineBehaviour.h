#pragma once
#include <string>

#include "src/core/ItemNames.h"
#include "src/items/KindInteractable.h"

struct InteractableItemData;

// A fixed machine of the catalogue (the cash register, the fuel pump, a bin): its texts come from
// the kind's record, and it answers with a try message or a success message. The pump and the bins
// are searched or filled through the HUD's hold-to-interact progress: the player interaction ends
// the hold with InteractionAfterLoading() or, when he looks away, InteractActionCancelled().
class PuzleMachineBehaviour : public KindInteractable {
public:
    PuzleName actionName = PuzleName::NONE;  // scene data
    std::string tryInteractionMessage;       // scene data
    std::string successMessage;              // scene data
    const InteractableItemData* data = nullptr;
    std::string icon;

    std::string iconSprite() const override;
    void Initialize() override;
    void Start() override;
    void Update() override;

    bool holding() const { return holding_; }

protected:
    // Plays the hold's sound at the machine and starts the HUD's progress.
    void StartHold(const char* sound);
    // Ends the hold once; false when it had already ended (the player interaction and the machine's
    // own watch may both report it).
    bool EndHold();

private:
    bool holding_ = false;
};
