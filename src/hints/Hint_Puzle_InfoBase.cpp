/*
 * Holds what the puzzle hint panels share: the selected record, the video request passed to the
 * window, and the catalogue lookup, which gives null before the first refresh or without a
 * manager.
 */
#include "src/hints/Hint_Puzle_InfoBase.h"

#include "engine/core/GameObject.h"
#include "src/hints/HintPuzleData.h"
#include "src/hints/HintsWindowController.h"
#include "src/items/PuzlesManager.h"

void Hint_Puzle_InfoBase::OnRefreshData(HintPuzleData& mData) {
    // The linked item panel hides itself for puzzles that need no item, so each refresh shows the
    // panel again.
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    data = &mData;
    OnVideoAvailable();
}

void Hint_Puzle_InfoBase::OnClickVideoButton() {
    if (HintsWindowController::instance)
        HintsWindowController::instance->OnWatchVideoForHint(*this, placementName);
}

GamePuzle* Hint_Puzle_InfoBase::Puzle() const {
    return data && PuzlesManager::instance ? PuzlesManager::instance->GetPuzleData(data->puzleName) : nullptr;
}
