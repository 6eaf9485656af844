#pragma once
#include "src/hints/HintInfoPanel.h"

struct HintPuzleData;
struct GamePuzle;

// A panel of the puzzles tab: one hint about the selected puzzle.
class Hint_Puzle_InfoBase : public HintInfoPanel {
public:
    HintPuzleData* data = nullptr;

    virtual void OnRefreshData(HintPuzleData& mData);
    void OnClickVideoButton() override;

protected:
    GamePuzle* Puzle() const;
};
