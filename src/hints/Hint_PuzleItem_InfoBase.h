#pragma once
#include "src/hints/HintInfoPanel.h"

struct HintPuzleItemData;
struct PuzleItemData;

// A panel of the items tab: one hint about the selected item.
class Hint_PuzleItem_InfoBase : public HintInfoPanel {
public:
    HintPuzleItemData* data = nullptr;

    virtual void OnRefreshData(HintPuzleItemData& mData);
    void OnClickVideoButton() override;

protected:
    // The catalogue record the panel is about: for the card, the card of the game in progress.
    PuzleItemData* FixedItemData() const;
};
