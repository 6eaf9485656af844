#pragma once
#include <optional>

#include "src/hints/Hint_PuzleItem_InfoBase.h"

// The map where the item lies: where it starts until it is moved, then where it was left.
class Hint_PuzleItem_MapLocation : public Hint_PuzleItem_InfoBase {
public:
    static constexpr const char* kUnknownPlaceTerm = "hints_location_unknown";

    engine::Ref<engine::GameObject> unlockedContentBackground;  // scene data

    void OnRefreshData(HintPuzleItemData& mData) override;
    void OnContentUnlocked() override;
    void OnContentLocked() override;
    void OnContentAvailableToUnlock() override { OnContentLocked(); }
    void OnContentNotAvailableToUnlock() override {
        Hint_PuzleItem_InfoBase::OnContentNotAvailableToUnlock();
    }
    void OnVideoWatched() override;

    // The map the hint names for an item record.
    static std::optional<GameScene> ShownScene(const PuzleItemData& record);
};
