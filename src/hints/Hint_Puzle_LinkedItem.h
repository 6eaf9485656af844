#pragma once
#include "src/hints/Hint_Puzle_InfoBase.h"

// The item that solves the puzzle; its icon jumps to that item in the items tab.
class Hint_Puzle_LinkedItem : public Hint_Puzle_InfoBase {
public:
    engine::Ref<engine::GameObject> linkedButton;  // scene data

    void OnRefreshData(HintPuzleData& mData) override;
    void ClickIconEventRegister() override { RegisterLinkedButton(linkedButton.get()); }
    void OnClickLinkedIcon() override;
    void OnContentUnlocked() override;
    void OnContentLocked() override;
    void OnContentAvailableToUnlock() override { OnContentLocked(); }
    void OnContentNotAvailableToUnlock() override { Hint_Puzle_InfoBase::OnContentNotAvailableToUnlock(); }
    void OnVideoWatched() override;
};
