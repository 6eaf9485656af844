#pragma once
#include "src/hints/Hint_PuzleItem_InfoBase.h"

// The radar: unlocked for one game, then switched on and off here; while on, the HUD shows the
// distance and the direction to the item.
class Hint_PuzleItem_Radar : public Hint_PuzleItem_InfoBase {
public:
    engine::Ref<engine::Text> radarEnabledText;    // scene data
    engine::Ref<engine::GameObject> linkedButton;  // scene data: the switch

    void OnRefreshData(HintPuzleItemData& mData) override;
    void ClickIconEventRegister() override { RegisterLinkedButton(linkedButton.get()); }
    void OnClickLinkedIcon() override { UpdateRadarState(false); }
    void OnContentUnlocked() override;
    void OnContentLocked() override;
    void OnContentAvailableToUnlock() override { OnContentLocked(); }
    void OnContentNotAvailableToUnlock() override {
        Hint_PuzleItem_InfoBase::OnContentNotAvailableToUnlock();
    }
    void OnVideoWatched() override;
    void OnUnlockContent();

    PuzleItemData* GetFixedItemData() const { return FixedItemData(); }
    bool CanReachTarget() const;
    void UpdateRadarState(bool onlyUpdate);
};
