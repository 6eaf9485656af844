#pragma once
#include "engine/core/Ref.h"
#include "src/items/UsePuzleItemAction.h"

namespace engine {
class NavmeshCut;
}

// The pipe hatch: stuck until oiled (the oil is used up and the map controller sets canBeOpened);
// the next press forces it off its hinges, which opens the enemy's way through as well.
class CompuertaBehaviour : public UsePuzleItemAction {
public:
    bool canBeOpened = false;               // the map controller's, once oiled
    engine::Ref<engine::NavmeshCut> navmesh;  // scene data

    static constexpr float kOpenDelay = 0.4f;
    static constexpr float kHitDelay = 0.3f;

    void Start() override;
    void OnDestroy() override;
    void InteractAction() override;

private:
    void Open();
    void PlayHit();
    int puzzleListener_ = 0;
};
