// The catch: the attack, the extra-life offer, the hut or the game over, and the scene's close.
#include "src/core/GameEvents.h"
#include "src/flow/GamePlayController.h"
#include "src/flow/GamePlayControllerAds.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/SceneTable.h"
#include "src/flow/GameManager.h"
#include "src/player/CameraMoveAnimation.h"
#include "src/flow/TransitionManager.h"
#include "src/hud/GameUIManager.h"
#include "src/hud/MessagesManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PlayerHand.h"
#include "src/player/PlayerController.h"
#include "src/player/SimpleSmoothMouseLook.h"
#include "src/menus/SelectMapWindowController.h"
#include "src/services/RI_AdsManager.h"

using namespace engine;

void GamePlayController::OnStartGetAttacked() {
    // A driver is taken out of the kart first.
    OnLeaveKart();
    // Cleared after the kart is left, so getting out cannot give the movement back.
    if (PlayerController* player = controller ? controller.get() : PlayerController::instance) player->canMove = false;
    PlayerHand::Drop();
    CameraMoveAnimation::SetState(0);
    AudioManager::Get().PlaySound("player_scream");
    if (Hud()) Hud()->HideGameUI();
    if (MessagesManager::instance) MessagesManager::instance->ForceHideMessage();
    // The attack can come while the player is choosing a map; an open window would otherwise stay
    // over the scene.
    if (SelectMapWindowController::instance && SelectMapWindowController::instance->isOpen())
        SelectMapWindowController::instance->CloseWindow();
    GameEvents::playerCaught.Raise();
}

void GamePlayController::OnGetCatched() {
    Log::Info("Player caught in " + ToString(scene));
    StartCoroutine(GetCatchedRoutine());
}

// Decides what follows a catch. It may stay suspended for as long as the extra-life popup is open,
// and without a game manager it does nothing.
Routine GamePlayController::GetCatchedRoutine() {
    GameManager* game = GameManager::instance;
    if (!game) co_return;
    game->playerCatched = true;
    bool accepted = false;
    // With a limit of 2, offers are made at 0 and 1 lives used; once both are spent, the next
    // catch is a game over with no popup. A refused offer does not count as used.
    if (game->extraLifeUsedAmount < game->totalLifeAmount) {
        // The extra-life popup answers on this one-shot completion: its advert paid, or it was closed.
        extraLifeAnswer.Reset();
        if (RI_AdsManager* offers = EnsureAdServices())
            offers->ShowExtraLifePopup(extraLifeAnswer);
        else
            extraLifeAnswer.Set(false);
        // Each path above has to lead to an answer, hence the false when there is no offer
        // manager; without one this wait would never end.
        accepted = co_await extraLifeAnswer;
    }
    if (accepted) {
        game->extraLifeUsedAmount += 1;
        // The state is set before the scene change is requested, because OnCloseGameplayScene
        // reads it to decide whether to finalize.
        SetState(GameplayState::Catched);
        OnGetCatchedCustom();
    } else {
        game->OnGameOver();
        SetState(GameplayState::GameOver);
        OnGameOver();
    }
}

// The default sends the player to the CASETA scene with a fade of 1 second; a map can override it.
void GamePlayController::OnGetCatchedCustom() {
    if (GameManager::instance) GameManager::instance->OnChangeGameplayScene(SceneTable::Get().BuildIndex(GameScene::CASETA), 1.f);
}

void GamePlayController::OnGameOver() {
    if (GameManager::instance) GameManager::instance->OnChangeGameplayScene(SceneTable::Get().BuildIndex(GameScene::GAMEOVER1), 1.f);
}

void GamePlayController::OnCloseGameplayScene() {
    // Only a scene that ended by a catch or a game over is finalized here.
    if (_gameplayState == GameplayState::GameOver || _gameplayState == GameplayState::Catched) OnFinalizeGameplay();
    AudioManager::Get().StopAllSounds();
    if (Hud()) Hud()->OnGameplaySceneClosed();
    // Then the item registry parks every item.
    if (InteractableItemsManager::instance) InteractableItemsManager::instance->OnGameplaySceneClosed();
}
