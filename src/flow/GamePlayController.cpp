#include "src/flow/GamePlayController.h"

#include "engine/animation/Timeline.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/SceneTable.h"
#include "src/core/UiKeys.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "src/flow/GameManager.h"
#include "src/flow/GameplayPauseController.h"
#include "src/flow/TransitionManager.h"
#include "src/hud/GameUIManager.h"
#include "src/hud/MessagesManager.h"
#include "src/player/HiddingPlaceBehaviour.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerInteraction.h"
#include "src/player/PlayerSceneController.h"
#include "src/player/SimpleSmoothMouseLook.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/ItemHolderBehaviour.h"
#include "src/items/ItemHolderSceneController.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/PuzlesManager.h"
#include "src/items/UseAnimationAction.h"
#include "engine/animation/Animation.h"
#include "engine/physics/CharacterController.h"
#include "src/hud/GameUIManager.h"
#include "src/player/PlayerController.h"
#include "src/player/SimpleSmoothMouseLook.h"
#include "engine/platform/StoreReview.h"
#include "src/core/GameLinks.h"

using namespace engine;

namespace {
constexpr float kDefaultFogStart = 13.f;
constexpr float kDefaultFogEnd = 18.f;
constexpr float kExtremeFogStart = 6.f;
constexpr float kExtremeFogEnd = 9.f;
constexpr float kExtremeFarClip = 15.f;
constexpr float kExtremeCutSceneFarClip = 45.f;
constexpr float kNormalFarClip = 300.f;
}  // namespace

void GamePlayController::Awake() {
    instance = this;
    Gameplay::instance = this;
    RegisterUiKeys();
    _gameplayState = GameplayState::Starting;
}

void GamePlayController::OnDestroy() {
    UiKeys::UnregisterAll(this);
    if (Gameplay::instance == this) Gameplay::instance = nullptr;
    if (instance == this) instance = nullptr;
}

void GamePlayController::SetState(GameplayState state) {
    if (logEnabled && state != _gameplayState) Log::Info("Gameplay state " + ToString(state));
    _gameplayState = state;
}

// Going to the background pauses only outside the maps (the transition test below never passes in a
// gameplay scene): a phone call in the middle of a chase should not freeze the game behind the
// player's back, and the pause button is always at hand.
void GamePlayController::OnApplicationPause(bool paused) {
    if (!paused || !TransitionManager::instance) return;
    const TransitionManager& transitions = *TransitionManager::instance;
    if (transitions.currentLoadedSceneIndex() <= SceneTable::Get().menu() && !transitions.loading) OnPauseGameplay();
}

// ---- scene start ----

namespace {
GameUIManager* Hud() { return GameUIManager::instance; }

// The player may or may not move, and the camera may or may not look.
void AllowPlayer(bool move, bool look) {
    if (PlayerController::instance) PlayerController::instance->canMove = move;
    if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->canLook = look;
}

void SetCameraLookActive(bool active) {
    if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->gameObject().SetActive(active);
}

void StartCameraLook() {
    if (!SimpleSmoothMouseLook::instance) return;
    SimpleSmoothMouseLook::instance->Initialize();
    SimpleSmoothMouseLook::instance->canLook = true;
}
}  // namespace

void GamePlayController::OnInitializeGameplay() {
    UpdateFog(false, kDefaultFogStart, kDefaultFogEnd);
    controller = PlayerController::instance;
    if (controller && controller->mainCam) playerCamera = controller->mainCam.get();
    gameCamera = SimpleSmoothMouseLook::instance;
    // 3. The scene's item holders.
    std::vector<ItemHolderBehaviour*> holders;
    if (ItemHolderSceneController::instance) {
        ItemHolderSceneController::instance->Initialize();
        holders = ItemHolderSceneController::instance->itemHolders;
    }
    InteractableItemsManager* catalogue = InteractableItemsManager::instance;
    const int previous = TransitionManager::instance ? TransitionManager::instance->previousScene : 0;
    if (!SceneTable::Get().IsMap(previous)) {
        // 4. New game: the item registry draws the start places, the HUD initializes.
        if (Hud()) Hud()->Initialize();
        if (catalogue) catalogue->Initialize(scene, holders, true);
        OnStartGame();
    } else {
        // 5. The item registry restores the items.
        if (catalogue) catalogue->Initialize(scene, holders, false);
        if (GameManager::instance && GameManager::instance->gameover) {
            // The game-over scene's controller runs its own InitializeGameOver (map controllers).
        } else {
            // The map's gameplay music starts here once the music manager exists.
            OnArrivingToNewLocation();
            OnCompletePuzlesOnStart();
        }
    }
    if (logEnabled) Log::Info("OnInitializeGameplay");
}

void GamePlayController::OnStartGame() {
    Log::Info("On Start Game");
    // Reset the tutorial data (tutorial); empty the van's cargo (van); start the gameplay music (music).
    if (controller) controller->InitializeOnStartGame();
    if (PlayerSceneController::instance) PlayerSceneController::instance->StartPlayerInNewScene();
    StartCameraLook();
    // Reset the slingshot and the paint gun (weapons).
    if (PuzlesManager::instance) PuzlesManager::instance->OnStartGame();
    // Then: report the start to analytics; take the lives from the remote configuration.
}

// Rebuilds the map's solved look from the registry alone: every solved puzzle of this map replays
// through the two entry points, which skip sounds, messages and new completions.
void GamePlayController::OnCompletePuzlesOnStart() {
    if (!PuzlesManager::instance) return;
    std::vector<PuzleName> solved;
    for (const GamePuzle& puzle : PuzlesManager::instance->puzles)
        if (puzle.scene == scene && puzle.completed) solved.push_back(puzle.puzleName);
    for (PuzleName name : solved) {
        OnUsePuzleItem(name, true);
        OnMakePuzleAction(name, true);
    }
}

void GamePlayController::OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) {
    if (logEnabled) Log::Info("On use item in puzle " + ToString(puzleName));
    if (completeOnInitialize) return;
    PlayerHand::UseCurrent();
    if (PuzlesManager::instance) PuzlesManager::instance->OnCompletePuzle(puzleName);
}

void GamePlayController::OnUsePuzleItem(PuzleItemName puzleItemName) {
    if (logEnabled) Log::Info("On use item " + ToString(puzleItemName));
    if (puzleItemName == PuzleItemName::LLAVE_ALMACEN_CAFETERIA) OnUsePuzleItem(PuzleName::ABRIR_GARAJE_CAFETERIA, false);
    else if (puzleItemName == PuzleItemName::LLAVE_GUARDA) OnUsePuzleItem(PuzleName::GUARD_ROOM_OPEN, false);
}

void GamePlayController::OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) {
    if (logEnabled) Log::Info("On make puzle action " + ToString(puzleName));
    if (puzleName == PuzleName::READ_MAP && !completeOnInitialize) {
        // With the enemy known to be following, the map stays closed and unread.
        if (controller && controller->knowFollowedByEnemie) {
            if (MessagesManager::instance) MessagesManager::instance->ShowLocalizedMessage("message_zovnear", 8.f);
            return;
        }
        StoreReview::RequestReview(GameLinks::Get().rateUrl);
        OnShowMapSelection();
    }
    if (PuzlesManager::instance) PuzlesManager::instance->OnCompletePuzle(puzleName);
}

void GamePlayController::OnArrivingToNewLocation() { StartCoroutine(EnterScenarioCutScene()); }

// ---- travel ----

void GamePlayController::OnNewLocationSelected(GameScene nextScene) {
    const int index = GameManager::instance ? GameManager::instance->GetSceneID(nextScene) : -1;
    // The van controller hears that travel starts here (it does nothing with it).
    StartCoroutine(LeaveScenarioCutScene(index));
}

Routine GamePlayController::LeaveScenarioCutScene(int nextGameScene) {
    BeforeLeaveCutScene();
    Timeline* timeline = leaveAnimation.get();
    if (!timeline) {
        if (GameManager::instance) GameManager::instance->OnChangeGameplayScene(nextGameScene, leaveSceneFadeTime);
        co_return;
    }
    timeline->gameObject().SetActive(true);
    timeline->Play();
    const float waitPoint = timeline->duration() - leaveSceneFadeTime;
    while (leaveAnimation && leaveAnimation->IsPlaying() && leaveAnimation->time() < waitPoint && !skipIntro)
        co_await NextFrame();
    if (GameManager::instance) GameManager::instance->OnChangeGameplayScene(nextGameScene, leaveSceneFadeTime);
    co_await WaitForSeconds(leaveSceneFadeTime);
    if (leaveAnimation) leaveAnimation->gameObject().SetActive(false);
    AfterLeaveCutScene();
}

void GamePlayController::BeforeLeaveCutScene() {
    Log::Info("Before leave cut scene - " + ToString(scene));
    SetState(GameplayState::Ending);
    OnFinalizeGameplay();
    if (Hud()) {
        Hud()->HideGameUI();
        Hud()->ShowSkipButton();
    }
    // The van closes its doors here (van).
    AllowPlayer(false, false);
    SetCameraLookActive(false);
}

void GamePlayController::AfterLeaveCutScene() {
    Log::Info("After leave cut scene - " + ToString(scene));
    if (Hud()) Hud()->HideSkipButton();
    skipIntro = false;
}

Routine GamePlayController::EnterScenarioCutScene() {
    BeforeEnterCutScene();
    if (!enterAnimation) {
        AfterEnterCutScene();
        co_return;
    }
    Timeline* timeline = enterAnimation.get();
    timeline->gameObject().SetActive(true);
    float waitPoint = timeline->duration();
    const bool caught = GameManager::instance && GameManager::instance->playerCatched;
    const int previous = TransitionManager::instance ? TransitionManager::instance->previousScene : 0;
    if (scene == GameScene::CASETA) {
        if (!caught) waitPoint = 3.25f;  // arrival by van
        else if (previous == SceneTable::Get().BuildIndex(GameScene::CASETA)) timeline->SetTime(5.f);
    }
    timeline->Play();
    while (enterAnimation && enterAnimation->IsPlaying() && enterAnimation->time() < waitPoint && !skipIntro)
        co_await NextFrame();
    // (In the hut, the caseta controller's second cut-scene camera goes behind here; map controllers.)
    if (enterAnimation) {
        enterAnimation->SetTime(enterAnimation->duration() + 0.05f);
        enterAnimation->Evaluate();
    }
    co_await NextFrame();
    if (enterAnimation) enterAnimation->gameObject().SetActive(false);
    AfterEnterCutScene();
}

void GamePlayController::BeforeEnterCutScene() {
    Log::Info("Before enter cut scene - " + ToString(scene));
    SetCameraLookActive(false);
    SetState(GameplayState::Starting);
    if (Hud()) Hud()->ShowSkipButton();
}

void GamePlayController::AfterEnterCutScene() {
    Log::Info("After enter cut scene - " + ToString(scene));
    SetCameraLookActive(true);
    // The enemy is placed in the new scene here (enemy placement).
    if (PlayerSceneController::instance) PlayerSceneController::instance->StartPlayerInNewScene();
    // The van unloads its cargo into this scene's van here (van).
    if (Hud()) Hud()->Initialize();
    skipIntro = false;
    if (Hud()) Hud()->HideSkipButton();
    StartCameraLook();
    SetState(GameplayState::Playing);
    // Then: end the tutorial step FIRST_TRAVEL when it is the current one.
}

void GamePlayController::SkipIntro() {
    if (Hud()) Hud()->OnSkipIntro();
    skipIntro = true;
}

void GamePlayController::OnFinalizeGameplay() {
    if (logEnabled) Log::Info("OnFinalizeGameplay");
    // The enemy is parked here (enemy placement).
    if (PlayerSceneController::instance) PlayerSceneController::instance->PreparePlayerForChangeScene();
    // The van records its cargo here (van); then the item registry records where the moved items lie.
    if (InteractableItemsManager::instance) InteractableItemsManager::instance->FinishGameplayScene();
}

// ---- the catch ----

void GamePlayController::OnStartGetAttacked() {
    // 1. Leave the kart first (kart).
    if (controller) controller->canMove = false;
    PlayerHand::Drop();
    // The camera-move animator goes to state 0 (cut scenes).
    AudioManager::Get().PlaySound("player_scream");
    if (Hud()) Hud()->HideGameUI();
    if (MessagesManager::instance) MessagesManager::instance->ForceHideMessage();
    // The map window closes here (map window).
}

void GamePlayController::OnGetCatched() { StartCoroutine(GetCatchedRoutine()); }

Routine GamePlayController::GetCatchedRoutine() {
    GameManager* game = GameManager::instance;
    if (!game) co_return;
    game->playerCatched = true;
    bool accepted = false;
    if (game->extraLifeUsedAmount < game->totalLifeAmount) {
        // The extra-life offer (rewarded advert) answers on this one-shot completion.
        extraLifeAnswer.Reset();
        accepted = co_await extraLifeAnswer;
    }
    if (accepted) {
        game->extraLifeUsedAmount += 1;
        SetState(GameplayState::Catched);
        OnGetCatchedCustom();
    } else {
        game->OnGameOver();
        SetState(GameplayState::GameOver);
        OnGameOver();
    }
}

void GamePlayController::OnGetCatchedCustom() {
    if (GameManager::instance) GameManager::instance->OnChangeGameplayScene(SceneTable::Get().BuildIndex(GameScene::CASETA), 1.f);
}

void GamePlayController::OnGameOver() {
    if (GameManager::instance) GameManager::instance->OnChangeGameplayScene(SceneTable::Get().BuildIndex(GameScene::GAMEOVER1), 1.f);
}

void GamePlayController::OnCloseGameplayScene() {
    if (_gameplayState == GameplayState::GameOver || _gameplayState == GameplayState::Catched) OnFinalizeGameplay();
    AudioManager::Get().StopAllSounds();
    if (Hud()) Hud()->OnGameplaySceneClosed();
    // Then the item registry parks every item.
    if (InteractableItemsManager::instance) InteractableItemsManager::instance->OnGameplaySceneClosed();
}

// ---- hiding ----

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

// ---- pause ----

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

// ---- tutorial ----

void GamePlayController::OnStartTutorial() {
    // The tutorial controller's OnStartTutorial runs 0.5 s later once the tutorial exists.
}

void GamePlayController::OnFinishTutorial() {
    // The finished tutorial is reported to analytics here once analytics exists.
}

void GamePlayController::OnFinishSceneTutorial() {}

// ---- map window ----

void GamePlayController::OnShowMapSelection() {
    AllowPlayer(false, false);
    if (Hud()) Hud()->OnShowMapSelectionUI();
    // The map window opens here (map window).
}

void GamePlayController::OnCloseMapSelectionUI() {
    AllowPlayer(true, true);
    if (Hud()) Hud()->OnCloseMapSelectionUI();
    // The map window closes here (map window).
}

void GamePlayController::OnSelectMap(GameObject*) {
    // When the map window accepts the item: radar off, HUD hidden, message force-hidden (map window).
}

// ---- buttons ----

void GamePlayController::OnClickInteract() {
    PlayerInteraction* interaction = PlayerInteraction::instance;
    if (interaction && interaction->hasInteraction && interaction->currentInteractionItem)
        interaction->currentInteractionItem->Interact();
}

void GamePlayController::OnClickCompleteInteract() {
    // A rewarded advert for COMPLETE_INTERACTION (adverts).
}

void GamePlayController::OnClickCrawl() {
    if (PlayerController::instance) PlayerController::instance->SwitchStandUp();
    if (Hud()) Hud()->UpdateStandupSprite();
}

void GamePlayController::OnClickDrop() { PlayerHand::Drop(); }

void GamePlayController::OnClickRechargeWeapon() {
    // A rewarded advert for CHARGE_WEAPON (adverts).
}

void GamePlayController::ShootTirachinas() {
    // The player shoots (weapons).
}

void GamePlayController::RegisterUiKeys() {
    using Click = void (GamePlayController::*)();
    const std::pair<const char*, Click> buttons[] = {
        {"interact_clickbutton", &GamePlayController::OnClickInteract},
        {"complete_interact_clickbutton", &GamePlayController::OnClickCompleteInteract},
        {"crawl_clickbutton", &GamePlayController::OnClickCrawl},
        {"drop_clickbutton", &GamePlayController::OnClickDrop},
        {"rechargeshoot_clickbutton", &GamePlayController::OnClickRechargeWeapon},
        {"shoot_clickbutton", &GamePlayController::ShootTirachinas},
        {"hide_clickbutton", &GamePlayController::OnClickHide},
        {"pause_clickbutton", &GamePlayController::OnClickPauseButton},
        {"pause_continue", &GamePlayController::OnContinueGameplay},
        {"pause_backtomenu", &GamePlayController::OnBackToMenuFromPause},
        {"skipcutscene_clickbutton", &GamePlayController::SkipIntro},
        {"mapselection_back", &GamePlayController::OnCloseMapSelectionUI},
    };
    for (const auto& [key, click] : buttons)
        UiKeys::Register(key, this, [this, click = click](GameObject*) { (this->*click)(); });
    UiKeys::Register("mapselection_clickitem", this, [this](GameObject* item) { OnSelectMap(item); });
}

// ---- fog ----

void GamePlayController::UpdateFog(bool forCutScene, float start, float end) {
    const bool extreme = GameManager::instance &&
                         GameManager::instance->selectedGameMode == static_cast<int>(GameMode::EXTREME);
    // The player's own camera; a scene without the player yet has its view camera as playerCamera.
    Camera* camera = nullptr;
    if (PlayerController::instance && PlayerController::instance->childCam)
        camera = PlayerController::instance->childCam->gameObject().GetComponent<Camera>();
    if (!camera && playerCamera) camera = playerCamera->gameObject().GetComponentInChildren<Camera>(true);
    if (extreme) {
        RenderSettings::fog = true;
        RenderSettings::fogMode = FogMode::Linear;
        RenderSettings::fogStartDistance = forCutScene ? start : kExtremeFogStart;
        RenderSettings::fogEndDistance = forCutScene ? end : kExtremeFogEnd;
        RenderSettings::fogColor = Color{0.f, 0.f, 0.f, 1.f};
        if (camera) camera->farClipPlane = forCutScene ? kExtremeCutSceneFarClip : kExtremeFarClip;
        RenderSettings::ambientMode = AmbientMode::Flat;
        RenderSettings::ambientLight = Color{0.f, 0.f, 0.f, 1.f};
        RenderSettings::skybox = false;
    } else {
        RenderSettings::fog = false;
        if (camera) camera->farClipPlane = kNormalFarClip;
    }
}

// ---- items ----

void GamePlayController::OnTakePuzleItem(PuzleItemBehaviour*) {
    // The hints window hears that the item was taken here once it exists.
}

void GamePlayController::OnDropPuzleItem(PuzleItemBehaviour*) {
    if (GameUIManager::instance && GameUIManager::instance->dropButton)
        GameUIManager::instance->dropButton->SetActive(false);
    // The hints window hears that the item was dropped here once it exists.
}

// ---- animated interactions and tweens ----

void GamePlayController::OnStartAnimationAction(UseAnimationAction*) {}
void GamePlayController::OnEndAnimationAction(UseAnimationAction*) {}

void GamePlayController::OnDoAnimationAction(UseAnimationAction* anim, AnimationActionData& data) {
    Log::Info("OnDoAnimationAction");
    StartCoroutine(DoAnimationAction(anim, data));
}

Routine GamePlayController::DoAnimationAction(Ref<UseAnimationAction> anim, AnimationActionData data) {
    constexpr float kToStartPoint = 0.25f;
    PlayerController* player = PlayerController::instance;
    SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance;
    GameUIManager* hud = GameUIManager::instance;
    if (anim) anim->OnStartAnimation();
    if (player) {
        player->canMove = false;
        if (player->controller) player->controller->SetEnabled(false);
    }
    if (look) look->canLook = false;
    if (hud) {
        hud->cutSceneEnabled = true;
        hud->OnEnterCutscene(false);
    }
    Transform* camera = playerCamera ? playerCamera.get() : look ? &look->transform() : nullptr;
    if (logEnabled && data.startPoint) Log::Info("Tween player camara to start point = " + data.startPoint->name());
    if (camera && data.startPoint) co_await TweenToTransform(*camera, *data.startPoint, kToStartPoint);
    if (camera) {
        if (logEnabled) Log::Info("Play animation transition of camera :" + data.actionAnimation.name);
        if (data.parent) camera->SetParent(data.parent.get(), true);
        Animation* clips = camera->gameObject().GetComponent<Animation>();
        if (!clips) clips = &camera->gameObject().AddComponent<Animation>();
        clips->Play(data.actionAnimation);
        co_await WaitForSeconds(data.actionAnimation.length);
        clips->Stop();
        camera->SetParent(nullptr, true);
    }
    if (player && data.endPoint)
        player->transform().SetPosition(data.endPoint->position() -
                                        Vector3::up() * player->distanceBetweenEyesAndFeet);
    co_await NextFrame();
    if (look && data.endPoint) look->OnEndAnimationAction(*data.endPoint);
    if (player) {
        player->canMove = true;
        if (player->controller) player->controller->SetEnabled(true);
    }
    if (look) look->canLook = true;
    if (hud) hud->OnExitCinematic(true);
    if (anim) anim->OnEndAnimation();
}

Routine GamePlayController::TweenToTransform(Transform& target, Transform& destination, float duration) {
    co_await TweenToTransform(target, destination.position(), destination.eulerAngles(), duration);
}

Routine GamePlayController::TweenToTransform(Transform& target, Vector3 position, Vector3 euler, float duration) {
    Tweens::Move(target, position, duration);
    Tweens::Rotate(target, euler, duration);
    co_await WaitForSeconds(duration);
}
