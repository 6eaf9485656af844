#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "src/flow/GamePlayController.h"

namespace engine {
class Camera;
class Timeline;
}  // namespace engine

// The neighbourhood, where every game starts and ends: the locked start room whose window opens on
// the start cut scene, the rope and the map, the falling map of the tutorial's hiding step, a catch
// that reloads the neighbourhood itself, and the final sequence when the player comes back with the
// spare keys.
class GameplayControllerNeighborhood : public GamePlayController {
public:
    // Scene data.
    engine::Ref<engine::GameObject> ropeUsed;
    engine::Ref<engine::GameObject> ropePuzleAction;
    engine::Ref<engine::GameObject> room_window;
    float windowOpenPosition = 0.f;
    engine::AnimationCurve openWindowAnimCurve;
    engine::Ref<engine::GameObject> useMapAction;
    engine::Ref<engine::GameObject> jump_window_action;
    engine::Ref<engine::Timeline> startAnimation;
    engine::Ref<engine::GameObject> startCutSceneCamera;
    engine::Ref<engine::Timeline> fallMapAnimation;
    engine::Ref<engine::Timeline> gameCompleteAnimation;
    engine::Ref<engine::GameObject> zovItems;
    engine::Ref<engine::GameObject> colliderVentana;
    engine::Ref<engine::GameObject> floor_collider;
    engine::Ref<engine::GameObject> finalCamera;

    void OnInitializeGameplay() override;
    void OnStartTutorial() override;
    void OnFinalizeGameplay() override;
    // (Taking the rope and the map, and the end of the rope climb, reach the tutorial through the
    // base's events.)
    void OnUsePuzleItem(PuzleName puzleName, bool completeOnInitializeScene) override;
    void OnMakePuzleAction(PuzleName puzleName, bool completeOnInitializeScene) override;
    void OnStartAnimationAction(UseAnimationAction* animAction) override;
    void SkipIntro() override;
    void OnGetCatchedCustom() override;
    void PlayFallMapAnimation() override;

    void PlayCompleteGameAnimation();
    void TestCompleteGame();

    // Final-sequence times (seconds from its start).
    static constexpr float kBelongingsAt = 32.5f, kEndWindowAfter = 3.f, kRateAfter = 3.f, kButtonsAfter = 2.f;

private:
    engine::Routine OpenWindowToStartCutScene(engine::Ref<engine::GameObject> cutSceneCamera);
    engine::Routine FallMapRoutine();
    engine::Routine CompleteGameRoutine();
    static bool TutorialOn();
    static void ActivateMapItem();
    static void SetColliderEnabled(engine::GameObject* object, bool enabled);
    static void SetCameraDepth(engine::GameObject* object, float depth);
};
