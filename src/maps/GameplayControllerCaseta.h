#pragma once
#include "src/flow/GamePlayController.h"

// The hut where a caught player wakes up locked in. Its arrival differs from the other maps: by van the
// cut scene is cut at the van's stop; caught a second time in the hut, it starts part-way through.
class GameplayControllerCaseta : public GamePlayController {
protected:
    void PrepareArrivalTimeline(engine::Timeline& timeline, float& waitPoint) override;
};
