#include "src/machines/PuzleMachineBehaviour.h"

#include "engine/ui/Image.h"
#include "src/hud/GameUIManager.h"
#include "src/items/ItemData.h"
#include "src/machines/MachineUse.h"

using namespace engine;

std::string PuzleMachineBehaviour::iconSprite() const {
    return icon.empty() ? InteractableItem::iconSprite() : icon;
}

void PuzleMachineBehaviour::Initialize() {
    data = CopyKindTerms();
    if (data) icon = data->interactSprite;
    InteractableItem::Initialize();
}

// A catalogue made later in the same file than this object is there by now.
void PuzleMachineBehaviour::Start() {
    if (!data) Initialize();
}

void PuzleMachineBehaviour::StartHold(const char* sound) {
    MachineUse::PlayAt(sound, transform());
    if (GameUIManager* hud = GameUIManager::instance) {
        hud->StartLoadingAction();
        holding_ = hud->loadingInteraction;
    }
}

bool PuzleMachineBehaviour::EndHold() {
    if (!holding_) return false;
    holding_ = false;
    return true;
}

// The player interaction ends the hold of the machine under the view; this also ends one started
// otherwise (a hold begun from a script or by the video completion), and only once: a full bar is
// the end of the hold, a bar taken away early cancels it.
void PuzleMachineBehaviour::Update() {
    if (!holding_) return;
    GameUIManager* hud = GameUIManager::instance;
    if (hud && hud->loadingInteraction) return;
    const bool full = hud && hud->actionLoader && hud->actionLoader->fillAmount >= 1.f;
    if (full) InteractionAfterLoading();
    else InteractActionCancelled();
}
