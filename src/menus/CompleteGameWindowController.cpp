/*
 * Ends a completed game when its window closes: the completed flag is cleared, the window hides
 * and the menu scene fades in.
 */
#include "src/menus/CompleteGameWindowController.h"

#include "engine/core/GameObject.h"
#include "src/core/GameState.h"
#include "src/core/SceneTable.h"
#include "src/core/SceneTransitions.h"

using namespace engine;

void CompleteGameWindowController::Awake() {
    instance = this;
    AwakeWindow(nullptr, "close_completegame_clickevent");
}

void CompleteGameWindowController::OnDestroy() {
    MenuWindowController::OnDestroy();
    // A newer window may have taken over the pointer, so it is cleared when it still names this
    // one.
    if (instance == this) instance = nullptr;
}

void CompleteGameWindowController::CloseWindow() {
    if (GameState::current) GameState::current->gameCompleted = false;
    MenuWindowController::CloseWindow();
    if (SceneTransitions::instance) SceneTransitions::instance->FadeOut(SceneTable::Get().menu(), kBackToMenuFade);
}
