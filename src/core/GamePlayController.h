#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/core/GameTypes.h"
#include "src/items/ItemNames.h"

namespace engine {
class Timeline;
class Transform;
}
class PlayerController;
class SimpleSmoothMouseLook;

// The controller of one gameplay scene: it runs the scene's start, holds its GameplayState through the
// catch, the game over and the departure by van, receives every gameplay event and sets the fog by mode.
// Each map has a subclass that overrides the hooks to open what its solved puzzles unlock.
class PuzleItemBehaviour;
class UseAnimationAction;
struct AnimationActionData;

class GamePlayController : public engine::Component {
public:
    static inline GamePlayController* instance = nullptr;

    GameScene scene = GameScene::BARRIO;      // scene data
    std::string playlistName = "Game";        // scene data, read by the music
    GameplayState _gameplayState = GameplayState::Starting;
    engine::Ref<PlayerController> controller;
    engine::Ref<SimpleSmoothMouseLook> gameCamera;
    engine::Ref<engine::Transform> playerCamera;
    bool logEnabled = false;                                // scene data
    engine::Ref<engine::GameObject> navigationGraph;        // scene data
    engine::Ref<engine::Timeline> enterAnimation;           // scene data, may be absent
    float enterSceneFadeTime = 2.f;
    engine::Ref<engine::Timeline> leaveAnimation;           // scene data, may be absent
    float leaveSceneFadeTime = 2.f;
    float distanceBetweenEyesAndFeet = 0.f;
    engine::Ref<engine::GameObject> van_gameplay;           // scene data
    engine::Ref<engine::Timeline> currentAnimation;
    bool skipIntro = false;
    engine::Ref<engine::GameObject> ghostCutscene;

    GameplayState gameplayState() const { return _gameplayState; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Virtual operations, in slot order.
    virtual void OnInitializeGameplay();
    virtual void OnStartTutorial();
    virtual void OnFinishTutorial();
    virtual void OnFinishSceneTutorial();
    virtual void SkipIntro();
    virtual void OnPauseGameplay();
    virtual void OnContinueGameplay();
    virtual void OnFinalizeGameplay();
    virtual void BeforeLeaveCutScene();
    virtual void AfterLeaveCutScene();
    virtual void BeforeEnterCutScene();
    virtual void AfterEnterCutScene();
    virtual void OnCloseMapSelectionUI();
    virtual void OnSelectMap(engine::GameObject* item);
    virtual void OnShowMapSelection();
    virtual void OnCompletePuzlesOnStart();
    virtual void OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize);
    virtual void OnUsePuzleItem(PuzleItemName puzleItemName);
    virtual void OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize);
    virtual void OnDoAnimationAction(UseAnimationAction* anim, AnimationActionData& data);
    virtual void OnStartAnimationAction(UseAnimationAction* animAction);
    virtual void OnEndAnimationAction(UseAnimationAction* animAction);
    virtual void OnTakePuzleItem(PuzleItemBehaviour* item);
    virtual void OnDropPuzleItem(PuzleItemBehaviour* item);
    virtual void OnCloseGameplayScene();
    virtual void OnPlayerHide();
    virtual void OnPlayerUnHide();
    virtual void OnStartGetAttacked();
    virtual void OnGetCatched();
    virtual void OnGetCatchedCustom();
    virtual void OnArrivingToNewLocation();
    virtual void GameplayEndByPlayer();

    // Buttons (UI keys of the click dispatch).
    void OnClickInteract();
    void OnClickCompleteInteract();
    void OnClickCrawl();
    void OnClickDrop();
    void OnClickRechargeWeapon();
    void ShootTirachinas();
    void OnClickHide();
    void OnClickPauseButton();
    void OnBackToMenuFromPause();
    // Dispatches a gameplay UI key; false when the key is not one of ours.
    bool HandleUiKey(const std::string& key, engine::GameObject* item);

    void OnNewLocationSelected(GameScene scene);
    void OnStartGame();
    void OnGameOver();

    // Fog and view distance by game mode.
    void UpdateFog(bool forCutScene, float start, float end);

    // Routines.
    engine::Routine LeaveScenarioCutScene(int nextGameScene);
    engine::Routine EnterScenarioCutScene();
    engine::Routine GetCatchedRoutine();
    engine::Routine DoAnimationAction(engine::Ref<UseAnimationAction> anim, AnimationActionData data);
    engine::Routine TweenToTransform(engine::Transform& target, engine::Transform& destination, float duration);
    engine::Routine TweenToTransform(engine::Transform& target, engine::Vector3 position, engine::Vector3 euler,
                                     float duration);

    // The answer of the extra-life offer the catch waits for; the offer popup sets it.
    engine::Completion<bool> extraLifeAnswer;

protected:
    void SetState(GameplayState state);
};
