/*
 * Binds one list entry to a puzzle's hint record and fills in its name, icon, script key and star.
 * A click is only reported to the window, with this entry as argument; the highlight changes in
 * OnSelect and OnUnselect, which the click handler does not call itself.
 */
#include "src/hints/HintPuzleBehaviour.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/Localize.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/hints/HintKeyButton.h"
#include "src/hints/HintPuzleData.h"
#include "src/hints/HintsWindowController.h"
#include "src/items/PuzlesManager.h"

using namespace engine;

void HintPuzleBehaviour::Awake() {
    btn = button ? button->GetComponent<Button>() : nullptr;
    if (!btn) {
        Log::Warning("El hint de puzle no encuentra el Button");
        return;
    }
    // Whatever was wired before is dropped, so a click reports the entry once even if Awake runs
    // again.
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener([this] { OnClickedItem(); });
}

void HintPuzleBehaviour::OnInitialize(HintPuzleData& d) {
    // A pointer is kept, not a copy: the record must outlive the entry, and a flag changed later
    // shows at the next CheckCompleted.
    hintData = &d;
    const GamePuzle* puzle =
        PuzlesManager::instance ? PuzlesManager::instance->GetPuzleData(d.puzleName) : nullptr;
    if (button)
        if (auto* key = button->GetComponent<HintKeyButton>())
            key->key = "hints_puzle_" + ToString(d.puzleName);
    // With no catalogue record the name and icon stay as they were, but the star is still
    // refreshed below.
    if (puzle) {
        if (nameText)
            if (auto* localize = nameText->GetComponent<Localize>()) localize->SetTerm(puzle->nameKey);
        if (icon && !puzle->icon.empty()) icon->SetSprite(puzle->icon);
    }
    CheckCompleted();
}

void HintPuzleBehaviour::OnClickedItem() {
    if (HintsWindowController::instance) HintsWindowController::instance->OnSelectedPuzle(*this);
}

void HintPuzleBehaviour::OnSelect() {
    if (selection) selection->SetActive(true);
    AudioManager::Get().PlaySound("click_switch");
}

void HintPuzleBehaviour::OnUnselect() {
    if (selection) selection->SetActive(false);
}

// With two flags set and the third still locked the star stays off, as it does before
// OnInitialize, while hintData is null.
bool HintPuzleBehaviour::completed() const {
    return hintData && hintData->infoUnlocked && hintData->linkedItemUnlocked && hintData->locationUnlocked;
}

void HintPuzleBehaviour::CheckCompleted() {
    if (star_completed) star_completed->SetActive(completed());
}
