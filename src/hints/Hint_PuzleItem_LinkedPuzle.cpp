/*
 * Shows either the video button or the linked puzzle's button, depending on the item's
 * linkedPuzleUnlocked flag. A watched video sets the flag, redraws the panel and then tells the
 * window, so the puzzle's side can follow.
 */
#include "src/hints/Hint_PuzleItem_LinkedPuzle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "src/hints/HintPuzleItemData.h"
#include "src/hints/HintsWindowController.h"
#include "src/items/PuzlesManager.h"

void Hint_PuzleItem_LinkedPuzle::OnRefreshData(HintPuzleItemData& mData) {
    // The base call comes first because it stores data and reactivates the panel; the click and
    // unlock handlers below do nothing until data is set.
    Hint_PuzleItem_InfoBase::OnRefreshData(mData);
    if (mData.linkedPuzle != PuzleName::NONE && linkedIcon && PuzlesManager::instance)
        if (const GamePuzle* puzle = PuzlesManager::instance->GetPuzleData(mData.linkedPuzle);
            puzle && !puzle->icon.empty())
            linkedIcon->SetSprite(puzle->icon);
    if (mData.linkedPuzleUnlocked)
        OnContentUnlocked();
    else
        OnContentLocked();
}

void Hint_PuzleItem_LinkedPuzle::OnContentUnlocked() {
    Show(videoButton.get(), false);
    Show(linkedButton.get(), true);
}

void Hint_PuzleItem_LinkedPuzle::OnContentLocked() {
    Show(videoButton.get(), true);
    Show(linkedButton.get(), false);
}

void Hint_PuzleItem_LinkedPuzle::OnClickLinkedIcon() {
    HintsWindowController* window = HintsWindowController::instance;
    if (!window || !data) return;
    // The tab is switched first, then the puzzle is chosen by name, since this panel holds no list
    // entry to pass.
    window->OnSelecthintType(HintType::PUZLE, false);
    window->OnSelectedPuzle(data->linkedPuzle);
}

void Hint_PuzleItem_LinkedPuzle::OnVideoWatched() {
    Hint_PuzleItem_InfoBase::OnVideoWatched();
    OnUnlockContent();
}

// One hint seen from both sides: the puzzle's linked item unlocks with it, and one save keeps both.
void Hint_PuzleItem_LinkedPuzle::OnUnlockContent() {
    if (!data) return;
    // The flag must be set before the refresh, which reads it to choose between the two views. The
    // window is given the puzzle's name, not the item's.
    data->linkedPuzleUnlocked = true;
    OnRefreshData(*data);
    if (HintsWindowController::instance)
        HintsWindowController::instance->OnUnlockPuzleLinkedPuzleItem(data->linkedPuzle);
}
