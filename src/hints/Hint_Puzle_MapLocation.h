/*
 * Declares the puzzles-tab panel that swaps a video button for a map's icon, name and background.
 */
#pragma once
#include "src/hints/Hint_Puzle_InfoBase.h"

// The map the puzzle is on.
class Hint_Puzle_MapLocation : public Hint_Puzle_InfoBase {
public:
    engine::Ref<engine::GameObject> unlockedContentBackground;  // scene data

    void OnRefreshData(HintPuzleData& mData) override;
    void OnContentUnlocked() override;
    void OnContentLocked() override;
    // A hint that can be unlocked looks just like a locked one.
    void OnContentAvailableToUnlock() override { OnContentLocked(); }
    void OnContentNotAvailableToUnlock() override { Hint_Puzle_InfoBase::OnContentNotAvailableToUnlock(); }
    void OnVideoWatched() override;
};
