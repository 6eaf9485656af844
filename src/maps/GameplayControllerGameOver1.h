#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/flow/GamePlayController.h"

namespace engine {
class Timeline;
}

// The game-over scene: its cut scene plays in a thicker fog, then the game-over window offers the
// way back to the menu.
class GameplayControllerGameOver1 : public GamePlayController {
public:
    engine::Ref<engine::Timeline> gameOverCutScene;  // scene data, may be absent

    void InitializeGameOver() override;

private:
    engine::Routine GameOverCutScene();
    void OnEndCutScene();
};
