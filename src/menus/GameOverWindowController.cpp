/*
 * Leaves the game-over window for the menu: a key press starts the fade and schedules the closing
 * for the same delay.
 */
#include "src/menus/GameOverWindowController.h"

#include "engine/core/GameObject.h"
#include "src/core/SceneTable.h"
#include "src/core/SceneTransitions.h"
#include "src/core/UiKeys.h"

using namespace engine;

void GameOverWindowController::Awake() {
    instance = this;
    // With both keys null the base registers none, so the window answers just the key below.
    AwakeWindow(nullptr, nullptr);
    UiKeys::Register("gameover_backtomenu", this, [this](GameObject*) { OnBackToMenu(); });
}

void GameOverWindowController::OnDestroy() {
    MenuWindowController::OnDestroy();
    if (instance == this) instance = nullptr;
}

// The window stays over the fade until the screen is dark.
void GameOverWindowController::OnBackToMenu() {
    if (SceneTransitions::instance) SceneTransitions::instance->FadeOut(SceneTable::Get().menu(), kBackToMenuFade);
    Invoke(&GameOverWindowController::CloseWindowDelayed, kBackToMenuFade);
}
