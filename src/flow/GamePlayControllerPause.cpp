// Hiding, pausing and leaving the game from the pause window.
#include "src/flow/GamePlayController.h"
#include "src/services/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/core/SceneTable.h"
#include "src/flow/GameManager.h"
#include "src/flow/GameplayPauseController.h"
#include "src/flow/TransitionManager.h"
#include "src/hud/GameUIManager.h"
#include "src/hud/MessagesManager.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/player/HiddingPlaceBehaviour.h"
#include "src/player/PlayerController.h"
#include "src/player/SimpleSmoothMouseLook.h"
#include "src/tutorial/TutorialController.h"

using namespace engine;

// Two vetoes come first: a running transition and a finished game. After them just Starting and
// Playing pass, so a state such as Ending refuses the pause. A manager that does not exist vetoes
// nothing.
bool GamePlayController::CanPause() const {
    if (TransitionManager::instance && TransitionManager::instance->loading) return false;
    if (GameManager::instance && GameManager::instance->gameover) return false;
    return _gameplayState == GameplayState::Starting || _gameplayState == GameplayState::Playing;
}

// A fade freezes with the game time, and the overlay would hide the pause window, so a trip to the
// background during a transition (a departure, an arrival) pauses once the transition is over.
void GamePlayController::OnApplicationPause(bool paused) {
    // Each notification replaces the pending request, so coming back to the foreground before the
    // transition ends cancels it.
    pauseWhenSettled_ = false;
    if (!paused) return;
    const GameplayPauseController* pause = GameplayPauseController::instance;
    if (pause && pause->paused) return;
    if (CanPause())
        OnPauseGameplay();
    else
        pauseWhenSettled_ = TransitionManager::instance && TransitionManager::instance->loading;
}

// Losing the focus counts as going to the background. When both callbacks report the same
// departure, the second finds the window already open and returns.
void GamePlayController::OnApplicationFocus(bool focused) { OnApplicationPause(!focused); }

// Polls for the end of the transition that held back a pause. The flag drops before CanPause is
// asked, so the request gets one chance: if the settled scene is in no pausable state, it is
// forgotten.
void GamePlayController::Update() {
    if (!pauseWhenSettled_ || (TransitionManager::instance && TransitionManager::instance->loading)) return;
    pauseWhenSettled_ = false;
    if (CanPause()) OnPauseGameplay();
}

void GamePlayController::OnClickHide() {
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    HiddingPlaceBehaviour* place = player->currentHiddingPlace.get();
    // While the enemy attacks the button can only bring the player out, never hide him.
    const bool attacked = ZovBehaviour::instance && ZovBehaviour::instance->state() == ZovState::ATTACK;
    // This branch can bring the player out but not put him in. Coming out needs the player and the
    // place to agree that he is hidden here; an attacked player who is not hidden gets no reaction
    // to the click.
    if (player->isHidden || attacked) {
        if (place && player->isHidden && place->isHiddenHere) {
            if (TutorialController::instance) TutorialController::instance->OnPlayerEvent(TutorialEndEvent::PLAYER_UNHID);
            place->OnExitHide();
        }
        return;
    }
    if (place) {
        place->OnHide();
        if (TutorialController::IsCurrentStep(TutorialStepName::HIDE)) PlayFallMapAnimation();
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
    // Continue sets the time scale itself; without a pause controller it has to be restored here,
    // or the game would stay frozen.
    if (GameplayPauseController::instance) GameplayPauseController::instance->Continue();
    else Time::timeScale = 1.f;
}

// Game time has to run again before FadeOut, because a fade started at time scale 0 would not
// advance to the load. The gameplay is finalized before the fade begins, while its scene is still
// loaded.
void GamePlayController::OnBackToMenuFromPause() {
    if (GameplayPauseController::instance) GameplayPauseController::instance->Continue();
    else Time::timeScale = 1.f;
    GameplayEndByPlayer();
    if (AnalyticsManager::instance) AnalyticsManager::instance->OnLeaveGame();
    if (TransitionManager::instance) TransitionManager::instance->FadeOut(SceneTable::Get().menu(), 0.5f);
}

// Clears the HUD, then runs the same OnFinalizeGameplay as a departure by van. The gameplay state
// stays as it was; once FadeOut has started, its loading flag is what makes CanPause refuse.
void GamePlayController::GameplayEndByPlayer() {
    if (Hud()) {
        Hud()->OnDisableRadar();
        Hud()->HideGameUI();
        Hud()->HideSkipButton();
    }
    OnFinalizeGameplay();
    if (MessagesManager::instance) MessagesManager::instance->ForceHideMessage();
}
