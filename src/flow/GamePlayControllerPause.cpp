// Hiding, pausing and leaving the game from the pause window.
#include "src/flow/GamePlayController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/core/SceneTable.h"
#include "src/flow/GameManager.h"
#include "src/flow/GameplayPauseController.h"
#include "src/flow/TransitionManager.h"
#include "src/hud/GameUIManager.h"
#include "src/hud/MessagesManager.h"
#include "src/player/HiddingPlaceBehaviour.h"
#include "src/player/PlayerController.h"
#include "src/player/SimpleSmoothMouseLook.h"

using namespace engine;

// Going to the background pauses only outside the maps (the transition test below never passes in a
// gameplay scene): a phone call in the middle of a chase should not freeze the game behind the
// player's back, and the pause button is always at hand.
void GamePlayController::OnApplicationPause(bool paused) {
    if (!paused || !TransitionManager::instance) return;
    const TransitionManager& transitions = *TransitionManager::instance;
    if (transitions.currentLoadedSceneIndex() <= SceneTable::Get().menu() && !transitions.loading) OnPauseGameplay();
}

void GamePlayController::OnClickHide() {
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    HiddingPlaceBehaviour* place = player->currentHiddingPlace.get();
    // Leaving also works while the enemy attacks (its ATTACK state, enemy).
    if (player->isHidden) {
        // The tutorial's UNHIDE step ends here when it is the current one (tutorial).
        if (place && place->isHiddenHere) place->OnExitHide();
        return;
    }
    if (place) {
        place->OnHide();
        // With the tutorial on HIDE, the neighbourhood plays its falling-map sequence (map controllers).
    }
}

void GamePlayController::OnPlayerHide() {
    if (Hud()) Hud()->UpdateHideUI();
}

void GamePlayController::OnPlayerUnHide() {
    if (Hud()) Hud()->UpdateHideUI();
}

void GamePlayController::OnClickPauseButton() {
    if (GameplayPauseController::instance) GameplayPauseController::instance->Pause();
}

void GamePlayController::OnPauseGameplay() {
    if (logEnabled) Log::Info("OnPauseGameplay");
    if (GameplayPauseController::instance) GameplayPauseController::instance->Pause();
}

void GamePlayController::OnContinueGameplay() {
    if (logEnabled) Log::Info("OnContinueGameplay");
    if (GameplayPauseController::instance) GameplayPauseController::instance->Continue();
    else Time::timeScale = 1.f;
}

void GamePlayController::OnBackToMenuFromPause() {
    if (GameplayPauseController::instance) GameplayPauseController::instance->Continue();
    else Time::timeScale = 1.f;
    GameplayEndByPlayer();
    // The leaving is reported to analytics here once analytics exists.
    if (TransitionManager::instance) TransitionManager::instance->FadeOut(SceneTable::Get().menu(), 0.5f);
}

void GamePlayController::GameplayEndByPlayer() {
    if (Hud()) {
        Hud()->OnDisableRadar();
        Hud()->HideGameUI();
        Hud()->HideSkipButton();
    }
    OnFinalizeGameplay();
    if (MessagesManager::instance) MessagesManager::instance->ForceHideMessage();
}
