#pragma once
#include "src/hints/Hint_PuzleItem_InfoBase.h"

// The puzzle the item is used in; its icon jumps to that puzzle in the puzzles tab.
class Hint_PuzleItem_LinkedPuzle : public Hint_PuzleItem_InfoBase {
public:
    engine::Ref<engine::GameObject> linkedButton;  // scene data

    void OnRefreshData(HintPuzleItemData& mData) override;
    void ClickIconEventRegister() override { RegisterLinkedButton(linkedButton.get()); }
    void OnClickLinkedIcon() override;
    void OnContentUnlocked() override;
    void OnContentLocked() override;
    void OnContentAvailableToUnlock() override { OnContentLocked(); }
    void OnContentNotAvailableToUnlock() override {
        Hint_PuzleItem_InfoBase::OnContentNotAvailableToUnlock();
    }
    void OnVideoWatched() override;
    void OnUnlockContent();
};
