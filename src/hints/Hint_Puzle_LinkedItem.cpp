/*
 * Shows which item a puzzle needs, behind a video until linkedItemUnlocked is set. Its button
 * leads to that item in the other tab, and a finished video unlocks this side first and then has
 * the window handle the item's side.
 */
#include "src/hints/Hint_Puzle_LinkedItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "src/hints/HintPuzleData.h"
#include "src/hints/HintsWindowController.h"
#include "src/items/InteractableItemsManager.h"

void Hint_Puzle_LinkedItem::OnRefreshData(HintPuzleData& mData) {
    Hint_Puzle_InfoBase::OnRefreshData(mData);
    if (mData.linkedItemUnlocked)
        OnContentUnlocked();
    else
        OnContentLocked();
    // Tested after the flag so that it overrides that choice: for a record still locked,
    // OnContentLocked has just shown the video button, and the call below hides it again. The
    // panel itself goes last, and the base refresh brings it back for the next puzzle.
    if (mData.linkedPuzleItem == PuzleItemName::NONE) {
        // Nothing to carry here: the panel has nothing to tell.
        OnContentUnlocked();
        Show(linkedButton.get(), false);
        gameObject().SetActive(false);
        return;
    }
    if (linkedIcon && InteractableItemsManager::instance)
        if (const PuzleItemData* item =
                InteractableItemsManager::instance->GetPuzleItemData(mData.linkedPuzleItem);
            item && !item->icon.empty())
            linkedIcon->SetSprite(item->icon);
}

void Hint_Puzle_LinkedItem::OnContentUnlocked() {
    Show(videoButton.get(), false);
    Show(linkedButton.get(), true);
}

void Hint_Puzle_LinkedItem::OnContentLocked() {
    Show(videoButton.get(), true);
    Show(linkedButton.get(), false);
}

void Hint_Puzle_LinkedItem::OnClickLinkedIcon() {
    HintsWindowController* window = HintsWindowController::instance;
    if (!window || !data) return;
    // The items tab is opened before the item is chosen in it; this panel knows the item by name
    // only, not its list entry.
    window->OnSelecthintType(HintType::ITEM, false);
    window->OnSelectedPuzleItem(data->linkedPuzleItem);
}

void Hint_Puzle_LinkedItem::OnVideoWatched() {
    Hint_Puzle_InfoBase::OnVideoWatched();
    if (!data) return;
    // The refresh reads this flag, so setting it later would draw the locked view again. The
    // window receives the item's name, since the matching flag belongs to the item's record.
    data->linkedItemUnlocked = true;
    OnRefreshData(*data);
    if (HintsWindowController::instance)
        HintsWindowController::instance->OnUnlockPuzleItemLinkedPuzle(data->linkedPuzleItem);
}
