/*
 * Holds what the item hint panels share: the selected record, the request for a video, sent to the
 * window with the panel itself, and the lookup of the tracked item.
 */
#include "src/hints/Hint_PuzleItem_InfoBase.h"

#include "engine/core/GameObject.h"
#include "src/hints/HintPuzleItemData.h"
#include "src/hints/HintsWindowController.h"
#include "src/items/InteractableItemsManager.h"

void Hint_PuzleItem_InfoBase::OnRefreshData(HintPuzleItemData& mData) {
    // The radar panel hides itself for some items, so each refresh starts by showing the panel
    // again.
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    data = &mData;
    OnVideoAvailable();
}

void Hint_PuzleItem_InfoBase::OnClickVideoButton() {
    if (HintsWindowController::instance)
        HintsWindowController::instance->OnWatchVideoForHint(*this, placementName);
}

PuzleItemData* Hint_PuzleItem_InfoBase::FixedItemData() const {
    return data ? HintsWindowController::TrackedItemData(data->puzleItemName) : nullptr;
}
