/*
 * Runs the game-over scene as one coroutine: fog on, cut scene, fog off, window. Without a cut
 * scene it goes straight on to the window.
 */
#include "src/maps/GameplayControllerGameOver1.h"

#include "engine/animation/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/menus/GameOverWindowController.h"

using namespace engine;

void GameplayControllerGameOver1::InitializeGameOver() { StartCoroutine(GameOverCutScene()); }

Routine GameplayControllerGameOver1::GameOverCutScene() {
    UpdateFog(true, 20.f, 30.f);
    if (gameOverCutScene) {
        gameOverCutScene->gameObject().SetActive(true);
        gameOverCutScene->Play();
        // Waits for the timeline's length rather than asking whether it still plays, so the window
        // comes after that time in any case.
        co_await WaitForSeconds(gameOverCutScene->duration());
    }
    UpdateFog(false, 13.f, 18.f);
    OnEndCutScene();
}

void GameplayControllerGameOver1::OnEndCutScene() {
    if (GameOverWindowController::instance)
        GameOverWindowController::instance->ShowWindow();
    else
        Log::Warning("Game over: no game-over window in this scene");
}
