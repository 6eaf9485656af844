#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderSettings.h"
#include "src/core/GameTypes.h"
#include "src/core/Gameplay.h"
#include "src/core/ItemNames.h"

namespace engine {
class Timeline;
class Transform;
}
class GameUIManager;
class PlayerController;
class SimpleSmoothMouseLook;

// The controller of one gameplay scene: it runs the scene's start, holds its GameplayState through the
// catch, the game over and the departure by van, receives every gameplay event and sets the fog by mode.
// Each map has a subclass that overrides the hooks to open what its solved puzzles unlock.
class GamePlayController : public engine::Component, public Gameplay {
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

    GameScene gameplayScene() const override { return scene; }
    GameplayState currentGameplayState() const override { return _gameplayState; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // Going to the background (another window, a hidden page, a locked phone) pauses a game in
    // progress with the pause window; coming back leaves it paused until the player goes on.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    // Whether the game in progress may be paused now: not while a transition covers the screen, nor
    // once the scene is ending (departure, catch, game over).
    bool CanPause() const;

    // Virtual operations, in slot order.
    void OnInitializeGameplay() override;
    virtual void OnStartTutorial();
    virtual void OnFinishTutorial();
    virtual void OnFinishSceneTutorial();
    static constexpr float kTutorialStartDelay = 0.5f;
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
    // The game-over scene's own start (its controller plays the cut scene and opens the window).
    virtual void InitializeGameOver() {}
    // The neighbourhood's falling map, when the player hides during the tutorial's hiding step.
    virtual void PlayFallMapAnimation() {}
    void OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) override;
    void OnUsePuzleItem(PuzleItemName puzleItemName) override;
    void OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) override;
    void OnDoAnimationAction(UseAnimationAction* anim, AnimationActionData& data) override;
    void OnStartAnimationAction(UseAnimationAction* animAction) override;
    void OnEndAnimationAction(UseAnimationAction* animAction) override;
    void OnTakePuzleItem(PuzleItemBehaviour* item) override;
    void OnDropPuzleItem(PuzleItemBehaviour* item) override;
    virtual void OnCloseGameplayScene();
    void OnPlayerHide() override;
    void OnPlayerUnHide() override;
    void OnStartGetAttacked() override;
    void OnGetCatched() override;
    virtual void OnGetCatchedCustom();
    virtual void OnArrivingToNewLocation();
    virtual void GameplayEndByPlayer();

    // Buttons (UI keys of the click dispatch).
    void OnClickInteract();
    void OnClickCompleteInteract();
    void OnClickCrawl();
    void OnClickDrop();
    void OnClickRechargeWeapon();
    // The held slingshot, else the held paint gun, fires (GamePlayControllerWeapons.cpp).
    void ShootTirachinas();
    void OnClickHide();
    void OnClickPauseButton();
    void OnBackToMenuFromPause();

    // The kart (GamePlayControllerKart.cpp): the player gets in and drives, or gets out.
    void StartDrivingKart();
    void OnLeaveKart();

    void OnNewLocationSelected(GameScene scene);
    void OnStartGame();
    // A new game's magazines: the catalogue's live slingshot and paint gun are refilled.
    void ResetWeapons();
    void OnGameOver();

    // Fog and view distance by game mode (the next scene load starts again from its own look).
    void UpdateFog(bool forCutScene, float start, float end) override;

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
    static constexpr float kDefaultFogStart = 13.f;
    static constexpr float kDefaultFogEnd = 18.f;

    void SetState(GameplayState state);
    // How the arrival cut scene runs on this map: where it starts and the time it is cut at.
    virtual void PrepareArrivalTimeline(engine::Timeline& timeline, float& waitPoint);
    // After the arrival cut scene was cut, before it is jumped to its end.
    virtual void OnArrivalTimelineCut() {}

    // What the scene flow does to the player, the camera look and the HUD.
    static GameUIManager* Hud();
    static void AllowPlayer(bool move, bool look);
    static void SetCameraLookActive(bool active);
    static void StartCameraLook();

private:
    void StartTutorialStep();
    void RegisterUiKeys();
    void RegisterWeaponUiKeys();

    // Sent to the background during a transition; kept across its scene load for the next scene.
    static inline bool pauseWhenSettled_ = false;
};
