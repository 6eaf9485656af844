// The arrival and departure cut scenes, the travel by van and the map window.
#include "src/flow/GamePlayController.h"
#include "src/items/VanSceneBehaviour.h"
#include "src/items/VanTravelController.h"

#include "engine/animation/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/GameState.h"
#include "src/core/SceneTable.h"
#include "src/flow/GameManager.h"
#include "src/flow/TransitionManager.h"
#include "src/enemy/ZovSceneController.h"
#include "src/hints/HintsWindowController.h"
#include "src/hud/GameUIManager.h"
#include "src/hud/MessagesManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/menus/SelectMapWindowController.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerSceneController.h"
#include "src/player/SimpleSmoothMouseLook.h"
#include "src/tutorial/TutorialController.h"

using namespace engine;

// Without a GameManager the index is -1, which does no harm: the coroutine uses it just to call
// that manager, after its own check.
void GamePlayController::OnNewLocationSelected(GameScene nextScene) {
    const int index = GameManager::instance ? GameManager::instance->GetSceneID(nextScene) : -1;
    // The van controller hears that travel starts here (it does nothing with it).
    StartCoroutine(LeaveScenarioCutScene(index));
}

// Plays the departure and asks for the scene change before the timeline ends, so that the fade
// covers its last part. With no timeline the change is requested at once.
Routine GamePlayController::LeaveScenarioCutScene(int nextGameScene) {
    BeforeLeaveCutScene();
    Timeline* timeline = leaveAnimation.get();
    if (!timeline) {
        if (GameManager::instance) GameManager::instance->OnChangeGameplayScene(nextGameScene, leaveSceneFadeTime);
        co_return;
    }
    timeline->gameObject().SetActive(true);
    timeline->Play();
    // A 10 s timeline with a 2 s fade asks for the new scene at 8 s. A fade longer than the
    // timeline gives a negative point, and the loop below ends without waiting.
    const float waitPoint = timeline->duration() - leaveSceneFadeTime;
    // The reference is tested again after each frame, since the animation object may disappear
    // while the coroutine is suspended.
    while (leaveAnimation && leaveAnimation->IsPlaying() && leaveAnimation->time() < waitPoint && !skipIntro)
        co_await NextFrame();
    if (GameManager::instance) GameManager::instance->OnChangeGameplayScene(nextGameScene, leaveSceneFadeTime);
    // Keeps the timeline object active while the overlay closes, so the picture does not vanish
    // before it is covered.
    co_await WaitForSeconds(leaveSceneFadeTime);
    if (leaveAnimation) leaveAnimation->gameObject().SetActive(false);
    AfterLeaveCutScene();
}

// Ending is set first, which makes CanPause refuse from here on. The locations are finalized
// before the animation plays, and the player and the camera look stay off for its whole length.
void GamePlayController::BeforeLeaveCutScene() {
    Log::Info("Before leave cut scene - " + ToString(scene));
    SetState(GameplayState::Ending);
    OnFinalizeGameplay();
    if (Hud()) {
        Hud()->HideGameUI();
        Hud()->ShowSkipButton();
    }
    if (VanSceneBehaviour::instance) VanSceneBehaviour::instance->CloseDoorsBeforeLeaving();
    AllowPlayer(false, false);
    SetCameraLookActive(false);
}

// The arrival and the departure share skipIntro, so it is cleared here; otherwise one skip would
// also cut the next cut scene short.
void GamePlayController::AfterLeaveCutScene() {
    Log::Info("After leave cut scene - " + ToString(scene));
    if (Hud()) Hud()->HideSkipButton();
    skipIntro = false;
}

// Plays the arrival until its wait point or a skip, settles the scene in its final pose and hands
// control over through AfterEnterCutScene. That last step also runs when no animation is played.
Routine GamePlayController::EnterScenarioCutScene() {
    BeforeEnterCutScene();
    // Only an arrival by van plays the van driving in: a catch in the neighbourhood reloads the map
    // with the van parked where it was. The hut's timeline is its own wake-up scene, caught or not.
    const bool caught = GameState::current && GameState::current->playerCatched;
    if (!enterAnimation || (caught && scene != GameScene::CASETA)) {
        AfterEnterCutScene();
        co_return;
    }
    Timeline* timeline = enterAnimation.get();
    timeline->gameObject().SetActive(true);
    // The wait point starts as the full length and goes to PrepareArrivalTimeline by reference, so
    // that step can move it before playback begins.
    float waitPoint = timeline->duration();
    PrepareArrivalTimeline(*timeline, waitPoint);
    timeline->Play();
    while (enterAnimation && enterAnimation->IsPlaying() && enterAnimation->time() < waitPoint && !skipIntro)
        co_await NextFrame();
    // Reached after a natural end as well as after a skip, and even if the animation object has
    // gone in the meantime.
    OnArrivalTimelineCut();
    if (enterAnimation) {
        // Jumps just past the end and evaluates, so a skipped arrival leaves its objects where a
        // full one would. A skip at 3 s of a 12 s timeline moves it to 12.05 s. The frame that
        // follows passes before the object is switched off.
        enterAnimation->SetTime(enterAnimation->duration() + 0.05f);
        enterAnimation->Evaluate();
    }
    co_await NextFrame();
    if (enterAnimation) enterAnimation->gameObject().SetActive(false);
    AfterEnterCutScene();
}

// The empty body leaves the timeline and the wait point untouched, so the arrival runs to its full
// length.
void GamePlayController::PrepareArrivalTimeline(Timeline&, float&) {}

// Starting is a state that CanPause accepts, so the arrival can be paused once the overlay has
// gone.
void GamePlayController::BeforeEnterCutScene() {
    Log::Info("Before enter cut scene - " + ToString(scene));
    SetCameraLookActive(false);
    SetState(GameplayState::Starting);
    if (Hud()) Hud()->ShowSkipButton();
}

// Enemy, player, van and HUD are set up before the state becomes Playing. The tutorial hears of
// the arrival last, when the gameplay is already running.
void GamePlayController::AfterEnterCutScene() {
    Log::Info("After enter cut scene - " + ToString(scene));
    SetCameraLookActive(true);
    if (ZovSceneController::instance) ZovSceneController::instance->StartZovInNewScene();
    if (PlayerSceneController::instance) PlayerSceneController::instance->StartPlayerInNewScene();
    if (VanTravelController::instance) VanTravelController::instance->OnArriveToLocation(van_gameplay.get());
    if (Hud()) Hud()->Initialize();
    skipIntro = false;
    if (Hud()) Hud()->HideSkipButton();
    StartCameraLook();
    SetState(GameplayState::Playing);
    if (TutorialController::instance) TutorialController::instance->OnPlayerEvent(TutorialEndEvent::ARRIVED_BY_VAN);
}

// Stops nothing by itself: it raises a flag that the waiting loop of either cut scene reads on its
// next pass.
void GamePlayController::SkipIntro() {
    if (Hud()) Hud()->OnSkipIntro();
    skipIntro = true;
}

// Shared by the departure by van and the return to the menu, and run while the old scene still
// exists. Enemy and player are prepared before the van and the items are recorded.
void GamePlayController::OnFinalizeGameplay() {
    if (logEnabled) Log::Info("OnFinalizeGameplay");
    if (ZovSceneController::instance) ZovSceneController::instance->PrepareZovForChangeScene();
    if (PlayerSceneController::instance) PlayerSceneController::instance->PreparePlayerForChangeScene();
    // The van keeps its cargo's places first; then the item registry records where the moved items lie.
    if (VanTravelController::instance) VanTravelController::instance->OnLeaveLocation(van_gameplay.get());
    if (InteractableItemsManager::instance) InteractableItemsManager::instance->FinishGameplayScene();
}

// ---- map window ----

void GamePlayController::OnShowMapSelection() {
    // Both permissions are withdrawn while the map is open; OnCloseMapSelectionUI gives both back.
    AllowPlayer(false, false);
    if (Hud()) Hud()->OnShowMapSelectionUI();
    if (SelectMapWindowController::instance) SelectMapWindowController::instance->ShowWindow();
}

void GamePlayController::OnCloseMapSelectionUI() {
    AllowPlayer(true, true);
    if (Hud()) Hud()->OnCloseMapSelectionUI();
    if (SelectMapWindowController::instance) SelectMapWindowController::instance->CloseWindow();
}

// The window judges the click, and this method carries out the verdict. A refused click leaves the
// HUD as it is, while an accepted one clears radar, HUD and message before any travel starts.
void GamePlayController::OnSelectMap(GameObject* item) {
    SelectMapWindowController* window = SelectMapWindowController::instance;
    if (!window) return;
    const PuzleItemBehaviour* held = PlayerHand::Current();
    // The spare keys count just while they are the current item in the hand; with an empty hand
    // the window receives false.
    const bool spareKeys = held && held->itemName == PuzleItemName::LLAVES_REPUESTO;
    const MapClickResult result = window->ClickedMapItem(item, spareKeys);
    if (!result.accepted) {
        // An empty message means a silent refusal.
        if (MessagesManager::instance && !result.message.empty())
            MessagesManager::instance->ShowLocalizedMessage(result.message, result.messageSeconds);
        return;
    }
    if (HintsWindowController::instance) HintsWindowController::instance->OnDisableRadar();
    if (Hud()) Hud()->HideGameUI();
    if (MessagesManager::instance) MessagesManager::instance->ForceHideMessage();
    // The destination is optional: an accepted click without one starts no travel here.
    if (result.travelTo) OnNewLocationSelected(*result.travelTo);
}
