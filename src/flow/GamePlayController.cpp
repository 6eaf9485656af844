/*
 * Starts a gameplay scene and handles what the player does in it. OnInitializeGameplay picks a new
 * game or a return to a game in progress from the scene the player came from; only a return
 * replays the map's solved puzzles. Buttons reach their handlers through the UI keys registered in
 * Awake, and item, puzzle and animation events are passed on to the managers, the tutorial and the
 * game events. Managers are reached through their instance pointers, which may be null, so a step
 * whose manager is absent is skipped. Animated actions run as a coroutine that takes control from
 * the player and hands it back at the end.
 */
#include "src/core/GameEvents.h"
#include "src/audio/MusicManager.h"
#include "src/flow/GamePlayController.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/StoreReview.h"
#include "engine/tween/Tweens.h"
#include "src/core/SceneTable.h"
#include "src/core/UiKeys.h"
#include "src/flow/GameManager.h"
#include "src/flow/GamePlayControllerAds.h"
#include "src/flow/TransitionManager.h"
#include "src/hud/GameUIManager.h"
#include "src/hud/MessagesManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/ItemHolderBehaviour.h"
#include "src/items/ItemHolderSceneController.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/PuzlesManager.h"
#include "src/items/UseAnimationAction.h"
#include "src/items/VanTravelController.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerInteraction.h"
#include "src/player/PlayerSceneController.h"
#include "src/player/SimpleSmoothMouseLook.h"
#include "src/services/MediationManager.h"
#include "src/services/RemoteConfigManager.h"
#include "src/core/GameState.h"
#include "src/tutorial/TutorialController.h"

using namespace engine;

// Publishes the controller both under its own type and as the Gameplay interface before it
// registers the buttons, which also sets up the advert services. The state stays Starting until
// SetState moves it on.
void GamePlayController::Awake() {
    instance = this;
    Gameplay::instance = this;
    RegisterUiKeys();
    _gameplayState = GameplayState::Starting;
}

void GamePlayController::OnDestroy() {
    // The registered callbacks hold a raw pointer to this controller, so they have to go before it
    // does.
    UiKeys::UnregisterAll(this);
    // Each pointer is cleared only while it still names this object. If another controller has
    // already taken over in its Awake, its registration survives this one's destruction.
    if (Gameplay::instance == this) Gameplay::instance = nullptr;
    if (instance == this) instance = nullptr;
}

// The log line is written for a real change only; setting the same state again is silent.
void GamePlayController::SetState(GameplayState state) {
    if (logEnabled && state != _gameplayState) Log::Info("Gameplay state " + ToString(state));
    _gameplayState = state;
}


// ---- what the scene flow does to the player and the camera look ----

GameUIManager* GamePlayController::Hud() { return GameUIManager::instance; }

// Sets flags only and leaves both objects active. Move and look are separate, so a caller can stop
// the walk and still let the player look around.
void GamePlayController::AllowPlayer(bool move, bool look) {
    if (PlayerController::instance) PlayerController::instance->canMove = move;
    if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->canLook = look;
}

// Switches the whole camera look object on or off, which goes further than the canLook flag set by
// AllowPlayer.
void GamePlayController::SetCameraLookActive(bool active) {
    if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->gameObject().SetActive(active);
}

// The look is initialized before its input is allowed, so no mouse movement is applied to a look
// that is not set up yet.
void GamePlayController::StartCameraLook() {
    if (!SimpleSmoothMouseLook::instance) return;
    SimpleSmoothMouseLook::instance->Initialize();
    SimpleSmoothMouseLook::instance->canLook = true;
}

// ---- scene start ----

void GamePlayController::OnInitializeGameplay() {
    UpdateFog(false, kDefaultFogStart, kDefaultFogEnd);
    controller = PlayerController::instance;
    // With no player camera this reference is left as it was; DoAnimationAction then falls back to
    // the look's own transform.
    if (controller && controller->mainCam) playerCamera = controller->mainCam.get();
    gameCamera = SimpleSmoothMouseLook::instance;
    // 3. The scene's item holders.
    std::vector<ItemHolderBehaviour*> holders;
    // A scene without a holder controller still initializes the catalogue below, with an empty
    // list. The controller is initialized before its list is copied.
    if (ItemHolderSceneController::instance) {
        ItemHolderSceneController::instance->Initialize();
        holders = ItemHolderSceneController::instance->itemHolders;
    }
    InteractableItemsManager* catalogue = InteractableItemsManager::instance;
    // Without a transition manager the previous scene counts as build index 0.
    const int previous = TransitionManager::instance ? TransitionManager::instance->previousScene : 0;
    // The previous scene alone decides: arriving from a map continues the game in progress,
    // arriving from anything else starts a new one. A new non-gameplay scene that leads back into
    // a running game would therefore reset it, unless the scene table counts it as a map.
    if (!SceneTable::Get().IsMap(previous)) {
        // 4. New game: the item registry draws the start places, the HUD initializes.
        if (Hud()) Hud()->Initialize();
        if (catalogue) catalogue->Initialize(scene, holders, true);
        OnStartGame();
    } else {
        // 5. The item registry restores the items.
        if (catalogue) catalogue->Initialize(scene, holders, false);
        // After a game over none of the arrival steps run: no gameplay music, no arrival cut scene
        // and no puzzle replay. InitializeGameOver is empty here, so the scene's own controller
        // has to override it.
        if (GameManager::instance && GameManager::instance->gameover) {
            InitializeGameOver();
        } else {
            if (MusicManager::instance) MusicManager::instance->OnStartGameplayMusic(playlistName);
            // This only starts the cut scene's coroutine and does not wait for its end, so the
            // solved puzzles are replayed without waiting for the arrival to finish.
            OnArrivingToNewLocation();
            OnCompletePuzlesOnStart();
        }
    }
    if (logEnabled) Log::Info("OnInitializeGameplay");
}

// Puts back what must not carry over from an earlier game: tutorial data, van, player, weapons and
// puzzles. Only the new-game branch of OnInitializeGameplay calls it, after the HUD and the item
// catalogue are initialized.
void GamePlayController::OnStartGame() {
    Log::Info("On Start Game");
    // The flag is static and outlives each scene's controller, so a new game has to clear it
    // explicitly.
    pauseWhenSettled_ = false;  // from a trip to the background before the last game ended
    if (TutorialController::instance) TutorialController::instance->ResetData();
    if (VanTravelController::instance) VanTravelController::instance->OnStartGameplay();
    if (MusicManager::instance) MusicManager::instance->OnStartGameplayMusic(playlistName);
    if (controller) controller->InitializeOnStartGame();
    if (PlayerSceneController::instance) PlayerSceneController::instance->StartPlayerInNewScene();
    StartCameraLook();
    ResetWeapons();
    if (PuzlesManager::instance) PuzlesManager::instance->OnStartGame();
    GameEvents::gameStarted.Raise();  // analytics
    // GetCatchedRoutine compares the lives used with this limit. Without the remote configuration
    // the limit keeps the value it already had.
    if (GameManager::instance && RemoteConfigManager::instance)
        GameManager::instance->totalLifeAmount = RemoteConfigManager::instance->livesAmount;
}

// Rebuilds the map's solved look from the registry alone: every solved puzzle of this map replays
// through the two entry points, which skip sounds, messages and new completions.
void GamePlayController::OnCompletePuzlesOnStart() {
    if (!PuzlesManager::instance) return;
    // The names are collected first, so the replay does not walk the manager's list while the
    // hooks below call back into that manager.
    std::vector<PuzleName> solved;
    for (const GamePuzle& puzle : PuzlesManager::instance->puzles)
        if (puzle.scene == scene && puzle.completed) solved.push_back(puzle.puzleName);
    // Each name goes through both hooks, because the record read here does not tell whether the
    // puzzle was solved with an item or by an action. A map's override reacts in whichever one
    // handles that puzzle.
    for (PuzleName name : solved) {
        OnUsePuzleItem(name, true);
        OnMakePuzleAction(name, true);
    }
}

void GamePlayController::OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) {
    if (logEnabled) Log::Info("On use item in puzle " + ToString(puzleName));
    // On a replay the hand may hold an item brought from the last map; without this return it
    // would be used up for a puzzle solved long ago.
    if (completeOnInitialize) return;
    PlayerHand::UseCurrent();
    if (PuzlesManager::instance) PuzlesManager::instance->OnCompletePuzle(puzleName);
}

// Translates a used key into the puzzle it solves; other items do nothing here. LLAVE_GUARDA, for
// example, becomes GUARD_ROOM_OPEN with the flag false, so the key is used up and the puzzle
// completed. The call is virtual, so a map's override of the puzzle version runs.
void GamePlayController::OnUsePuzleItem(PuzleItemName puzleItemName) {
    if (logEnabled) Log::Info("On use item " + ToString(puzleItemName));
    if (puzleItemName == PuzleItemName::LLAVE_ALMACEN_CAFETERIA) OnUsePuzleItem(PuzleName::ABRIR_GARAJE_CAFETERIA, false);
    else if (puzleItemName == PuzleItemName::LLAVE_GUARDA) OnUsePuzleItem(PuzleName::GUARD_ROOM_OPEN, false);
}

void GamePlayController::OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) {
    if (logEnabled) Log::Info("On make puzle action " + ToString(puzleName));
    // The flag keeps a map that was read earlier from opening the selection and asking for a store
    // review each time the player arrives.
    if (puzleName == PuzleName::READ_MAP && !completeOnInitialize) {
        // With the enemy known to be following, the map stays closed and unread.
        if (controller && controller->knowFollowedByEnemie) {
            if (MessagesManager::instance) MessagesManager::instance->ShowLocalizedMessage("message_zovnear", 8.f);
            // Leaving here skips the completion below, so the player can try the map again later.
            return;
        }
        StoreReview::RequestReview();
        OnShowMapSelection();
    }
    if (PuzlesManager::instance) PuzlesManager::instance->OnCompletePuzle(puzleName);
}

void GamePlayController::OnArrivingToNewLocation() { StartCoroutine(EnterScenarioCutScene()); }

// ---- tutorial ----

void GamePlayController::OnStartTutorial() { Invoke(&GamePlayController::StartTutorialStep, kTutorialStartDelay); }

void GamePlayController::StartTutorialStep() {
    // The setting may have gone off in the half second (a player who turned it off meanwhile).
    if (TutorialController::instance && GameState::current && GameState::current->tutorialEnabled)
        TutorialController::instance->OnStartTutorial();
}

// Analytics hears the finished tutorial through the game manager's tutorialFinished event.
void GamePlayController::OnFinishTutorial() {}

// Empty on purpose as a hook: a map that has something to do after its tutorial overrides it.
void GamePlayController::OnFinishSceneTutorial() {}

// ---- buttons ----

void GamePlayController::OnClickInteract() {
    PlayerInteraction* interaction = PlayerInteraction::instance;
    // Both are tested: the flag says an interaction is on offer, and the reference may be empty
    // even so.
    if (interaction && interaction->hasInteraction && interaction->currentInteractionItem)
        interaction->currentInteractionItem->Interact();
}

// Only asks for the advert. The interaction itself is completed by the COMPLETE_INTERACTION grant
// set in EnsureAdServices, which looks up the current item again at that moment. The item's name
// goes along with the request, or an empty one when there is no current item.
void GamePlayController::OnClickCompleteInteract() {
    MediationManager* ads = MediationManager::instance;
    if (!ads || !ads->isRewardedReady()) return;
    PlayerInteraction* interaction = PlayerInteraction::instance;
    const InteractableItem* item = interaction ? interaction->currentInteractionItem.get() : nullptr;
    ads->ShowRewardedVideo(PlacementName::COMPLETE_INTERACTION, item ? item->interactionName : "");
}

// The posture changes first, so the sprite is refreshed for the new one.
void GamePlayController::OnClickCrawl() {
    if (PlayerController::instance) PlayerController::instance->SwitchStandUp();
    if (Hud()) Hud()->UpdateStandupSprite();
}

void GamePlayController::OnClickDrop() { PlayerHand::Drop(); }

// The refill comes from the CHARGE_WEAPON grant, not from here; when no advert is ready the click
// does nothing.
void GamePlayController::OnClickRechargeWeapon() {
    MediationManager* ads = MediationManager::instance;
    if (ads && ads->isRewardedReady()) ads->ShowRewardedVideo(PlacementName::CHARGE_WEAPON, "");
}

void GamePlayController::RegisterUiKeys() {
    using Click = void (GamePlayController::*)();
    // A key paired with a member function is all a plain button needs. Virtual handlers such as
    // SkipIntro are still dispatched on the object, so a map's override is the one that runs.
    const std::pair<const char*, Click> buttons[] = {
        {"interact_clickbutton", &GamePlayController::OnClickInteract},
        {"complete_interact_clickbutton", &GamePlayController::OnClickCompleteInteract},
        {"crawl_clickbutton", &GamePlayController::OnClickCrawl},
        {"drop_clickbutton", &GamePlayController::OnClickDrop},
        {"rechargeshoot_clickbutton", &GamePlayController::OnClickRechargeWeapon},
        {"hide_clickbutton", &GamePlayController::OnClickHide},
        {"pause_clickbutton", &GamePlayController::OnClickPauseButton},
        {"pause_continue", &GamePlayController::OnContinueGameplay},
        {"pause_backtomenu", &GamePlayController::OnBackToMenuFromPause},
        {"skipcutscene_clickbutton", &GamePlayController::SkipIntro},
        {"mapselection_back", &GamePlayController::OnCloseMapSelectionUI},
        {"leavecar_clickbutton", &GamePlayController::OnLeaveKart},
    };
    // The handler is copied into each callback, since the table is gone once this method returns.
    for (const auto& [key, click] : buttons)
        UiKeys::Register(key, this, [this, click = click](GameObject*) { (this->*click)(); });
    // Registered apart from the table because its handler needs the clicked object to know which
    // map was chosen.
    UiKeys::Register("mapselection_clickitem", this, [this](GameObject* item) { OnSelectMap(item); });
    RegisterWeaponUiKeys();
    EnsureAdServices();
}

// ---- items ----

void GamePlayController::OnTakePuzleItem(PuzleItemBehaviour* item) {
    if (item) GameEvents::itemTaken.Raise(item->itemName);
}

// The drop button is hidden even for a null item; the event is raised only when there is an item
// to name.
void GamePlayController::OnDropPuzleItem(PuzleItemBehaviour* item) {
    if (GameUIManager::instance && GameUIManager::instance->dropButton)
        GameUIManager::instance->dropButton->SetActive(false);
    if (item) GameEvents::itemDropped.Raise(item->itemName);
}

// ---- animated interactions and tweens ----

void GamePlayController::OnStartAnimationAction(UseAnimationAction*) {}
// Tells the tutorial which action ended, by its name, so that a step can wait for one particular
// action.
void GamePlayController::OnEndAnimationAction(UseAnimationAction* animAction) {
    if (animAction && TutorialController::instance)
        TutorialController::instance->OnPlayerEvent(TutorialEndEvent::ANIMATION_ACTION_ENDED,
                                                    ToString(animAction->actionAnimationName));
}

void GamePlayController::OnDoAnimationAction(UseAnimationAction* anim, AnimationActionData& data) {
    Log::Info("OnDoAnimationAction");
    StartCoroutine(DoAnimationAction(anim, data));
}

// Takes its own reference and its own copy of the data, because it runs on over many frames after
// the caller's arguments may be gone. The order is: block the player, bring the camera to the
// start point, play the clip, place the player at the end point, give control back.
Routine GamePlayController::DoAnimationAction(Ref<UseAnimationAction> anim, AnimationActionData data) {
    constexpr float kToStartPoint = 0.25f;
    PlayerController* player = PlayerController::instance;
    SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance;
    GameUIManager* hud = GameUIManager::instance;
    if (anim) anim->OnStartAnimation();
    if (player) {
        player->canMove = false;
        // Stays disabled until the player has been put at the end point.
        if (player->controller) player->controller->SetEnabled(false);
    }
    if (look) look->canLook = false;
    if (hud) {
        hud->cutSceneEnabled = true;
        hud->OnEnterCutscene(false);
    }
    // The player's camera comes first, then the look's transform. With neither, the camera steps
    // are skipped but the player is still moved and released.
    Transform* camera = playerCamera ? playerCamera.get() : look ? &look->transform() : nullptr;
    if (logEnabled && data.startPoint) Log::Info("Tween player camara to start point = " + data.startPoint->name());
    if (camera && data.startPoint) co_await TweenToTransform(*camera, *data.startPoint, kToStartPoint);
    if (camera) {
        if (logEnabled) Log::Info("Play animation transition of camera :" + data.actionAnimation.name);
        if (data.parent) camera->SetParent(data.parent.get(), true);
        Animation* clips = camera->gameObject().GetComponent<Animation>();
        // Added on the first action and found again by later ones on the same camera.
        if (!clips) clips = &camera->gameObject().AddComponent<Animation>();
        clips->Play(data.actionAnimation);
        // The wait is the clip's length, not a signal that it ended. A clip of 1.5 seconds with a
        // start point holds the player for about 0.25 + 1.5 = 1.75 seconds, plus the frame below.
        co_await WaitForSeconds(data.actionAnimation.length);
        clips->Stop();
        // The camera is left with no parent, also when the data named none.
        camera->SetParent(nullptr, true);
    }
    // The end point marks the eyes, so the player goes lower by the eye height: with an end point
    // at height 1.7 and a distance of 1.6, the player stands at 0.1.
    if (player && data.endPoint)
        player->transform().SetPosition(data.endPoint->position() -
                                        Vector3::up() * player->distanceBetweenEyesAndFeet);
    // One frame passes between moving the player and handing the camera back to the look.
    co_await NextFrame();
    if (look && data.endPoint) look->OnEndAnimationAction(*data.endPoint);
    if (player) {
        // Movement and look are switched on outright, not restored to earlier values, so a block
        // set before the action does not outlast it.
        player->canMove = true;
        if (player->controller) player->controller->SetEnabled(true);
    }
    if (look) look->canLook = true;
    if (hud) hud->OnExitCinematic(true);
    // Comes last, so whatever the action does at its end finds the player free and the HUD back.
    if (anim) anim->OnEndAnimation();
}

// The destination is read once at the start; if it moves during the tween, the target does not
// follow it.
Routine GamePlayController::TweenToTransform(Transform& target, Transform& destination, float duration) {
    co_await TweenToTransform(target, destination.position(), destination.eulerAngles(), duration);
}

// Both tweens start together and the routine waits out the same duration, so a caller that awaits
// it goes on when the move and the turn are due to be over.
Routine GamePlayController::TweenToTransform(Transform& target, Vector3 position, Vector3 euler, float duration) {
    Tweens::Move(target, position, duration);
    Tweens::Rotate(target, euler, duration);
    co_await WaitForSeconds(duration);
}
