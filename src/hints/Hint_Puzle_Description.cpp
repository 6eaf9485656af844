/*
 * Shows the puzzle's hint text once infoUnlocked is set, and the video button until then. After a
 * video the window is asked to unlock the description, and the panel redraws itself from the same
 * record.
 */
#include "src/hints/Hint_Puzle_Description.h"

#include "engine/core/GameObject.h"
#include "src/hints/HintPuzleData.h"
#include "src/hints/HintsWindowController.h"
#include "src/items/GamePuzle.h"

void Hint_Puzle_Description::OnRefreshData(HintPuzleData& mData) {
    Hint_Puzle_InfoBase::OnRefreshData(mData);
    const GamePuzle* puzle = Puzle();
    // The hint's own wording wins; the puzzle's descriptionKey is used only when that is empty,
    // and the term is empty without either. It is set while locked too, when the text is merely
    // hidden.
    const std::string term = !mData.descriptionKey.empty() ? mData.descriptionKey
                             : puzle                       ? puzle->descriptionKey
                                                           : "";
    SetTerm(informationText.get(), term);
    if (mData.infoUnlocked)
        OnContentUnlocked();
    else
        OnContentLocked();
}

void Hint_Puzle_Description::OnContentUnlocked() {
    Show(videoButton.get(), false);
    Show(informationText.get(), true);
    Show(unlockedContentBackground.get(), true);
}

void Hint_Puzle_Description::OnContentLocked() {
    Show(videoButton.get(), true);
    Show(informationText.get(), false);
    Show(unlockedContentBackground.get(), false);
}

void Hint_Puzle_Description::OnVideoWatched() {
    Hint_Puzle_InfoBase::OnVideoWatched();
    if (!data) return;
    // The unlock goes before the refresh, because infoUnlocked is read there and not written in
    // this class.
    if (HintsWindowController::instance)
        HintsWindowController::instance->OnUnlockPuzleDescription(data->puzleName);
    OnRefreshData(*data);
}
