#pragma once
#include "src/hints/Hint_Puzle_InfoBase.h"

// A few words that point the player the right way without solving the puzzle for him.
class Hint_Puzle_Description : public Hint_Puzle_InfoBase {
public:
    engine::Ref<engine::GameObject> unlockedContentBackground;  // scene data

    void OnRefreshData(HintPuzleData& mData) override;
    void OnContentUnlocked() override;
    void OnContentLocked() override;
    void OnContentAvailableToUnlock() override { OnContentLocked(); }
    void OnContentNotAvailableToUnlock() override { Hint_Puzle_InfoBase::OnContentNotAvailableToUnlock(); }
    void OnVideoWatched() override;
};
