/*
 * Drives the neighbourhood's puzzles and its three scripted sequences, each a coroutine: the
 * opening window, the falling map and the ending. Initialization either starts the ending or sets
 * up ordinary play. Puzzle callbacks then switch scene objects on and off, and with
 * completeOnInitializeScene set they go to the result without sounds or cut scene. The sequences
 * take control or view from the player and give them back, except for the ending, which leaves its
 * last camera on screen. Steps of the tutorial are reported through GameEvents::sequenceFinished.
 */
#include "src/maps/GameplayControllerNeighborhood.h"

#include "engine/animation/Timeline.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "src/audio/MusicManager.h"
#include "src/core/GameEvents.h"
#include "src/core/PreferenceKeys.h"
#include "src/core/SceneTable.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/flow/GameManager.h"
#include "src/hud/GameUIManager.h"
#include "src/hud/MessagesManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/UseAnimationAction.h"
#include "src/items/VanSceneBehaviour.h"
#include "src/menus/CompleteGameWindowController.h"
#include "src/player/PlayerController.h"
#include "src/player/SimpleSmoothMouseLook.h"

using namespace engine;

namespace {
void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

// Without a game state the tutorial counts as off.
bool GameplayControllerNeighborhood::TutorialOn() { return GameState::current && GameState::current->tutorialEnabled; }

void GameplayControllerNeighborhood::ActivateMapItem() {
    if (!InteractableItemsManager::instance) return;
    if (PuzleItemBehaviour* map = InteractableItemsManager::instance->GetPuzleItem(PuzleItemName::MAP))
        map->gameObject().SetActive(true);
}

void GameplayControllerNeighborhood::SetColliderEnabled(GameObject* object, bool enabled) {
    if (!object) return;
    if (Collider* collider = object->GetComponent<Collider>()) collider->SetEnabled(enabled);
}

// The camera may sit on the object itself or below it; with none found nothing changes.
void GameplayControllerNeighborhood::SetCameraDepth(GameObject* object, float depth) {
    if (!object) return;
    if (Camera* camera = object->GetComponentInChildren<Camera>()) camera->depth = depth;
}

void GameplayControllerNeighborhood::OnInitializeGameplay() {
    instance = this;
    // The belongings follow the stored preference, while the ending below follows GameManager's
    // own flag. This line comes before the early return, so it applies in both cases.
    Show(zovItems, Prefs::GetInt(prefs::kGameCompleted, 0) == 1);
    if (GameManager::instance && GameManager::instance->gameCompleted) {
        // The ending replaces ordinary play: the base's initialization is left out and the van is
        // not shown.
        PlayCompleteGameAnimation();
        return;
    }
    GamePlayController::OnInitializeGameplay();
    Show(van_gameplay, true);
}

void GameplayControllerNeighborhood::OnStartTutorial() {
    Log::Info("On Start tutorial!");
    GamePlayController::OnStartTutorial();
    // The tutorial's window step switches it back on.
    SetColliderEnabled(room_window.get(), false);
}

void GameplayControllerNeighborhood::OnFinalizeGameplay() {
    // The player is switched off before the base finishes the gameplay.
    if (PlayerController::instance) PlayerController::instance->gameObject().SetActive(false);
    GamePlayController::OnFinalizeGameplay();
}

void GameplayControllerNeighborhood::OnUsePuzleItem(PuzleName puzleName, bool completeOnInitializeScene) {
    GamePlayController::OnUsePuzleItem(puzleName, completeOnInitializeScene);
    if (puzleName == PuzleName::PLACE_MAP) {
        // Only the sound depends on the mode; the spot is hidden and the van's map enabled either
        // way.
        if (!completeOnInitializeScene && useMapAction)
            AudioManager::Get().PlaySound3DAtTransform("put_map", useMapAction->transform());
        Show(useMapAction, false);
        if (VanBehaviour::instance) VanBehaviour::instance->EnableMap();
    } else if (puzleName == PuzleName::PLACE_ROPE) {
        // Using the rope shows it in place, removes the window's blocking object and makes the
        // climb available. The spot where it was placed is hidden separately, by the PLACE_ROPE
        // case of OnMakePuzleAction().
        Show(ropeUsed, true);
        Show(colliderVentana, false);
        if (jump_window_action)
            if (UseAnimationAction* climb = jump_window_action->GetComponentInChildren<UseAnimationAction>(true))
                climb->OnMakeItAvailable();
        if (!completeOnInitializeScene && jump_window_action)
            AudioManager::Get().PlaySound3DAtTransform("put_rope", jump_window_action->transform());
    }
}

void GameplayControllerNeighborhood::OnMakePuzleAction(PuzleName puzleName, bool completeOnInitializeScene) {
    GamePlayController::OnMakePuzleAction(puzleName, completeOnInitializeScene);
    if (puzleName == PuzleName::PLACE_ROPE) {
        Show(ropePuzleAction, false);
    } else if (puzleName == PuzleName::OPEN_START_ROOM_WINDOW) {
        if (!completeOnInitializeScene) {
            // The return matters: the coroutine shows the rope's spot itself once the cut scene is
            // over, and deals with the map there. Falling through would bring both out while the
            // window is still opening.
            StartCoroutine(OpenWindowToStartCutScene(startCutSceneCamera));
            return;
        }
        if (room_window) {
            // Only the local height changes, to the same value the live animation ends on.
            Vector3 at = room_window->transform().localPosition();
            at.y = windowOpenPosition;
            room_window->transform().SetLocalPosition(at);
            SetColliderEnabled(room_window.get(), false);
        }
        Show(ropePuzleAction, true);
        ActivateMapItem();
    }
}

void GameplayControllerNeighborhood::OnStartAnimationAction(UseAnimationAction* animAction) {
    GamePlayController::OnStartAnimationAction(animAction);
    // The climb through the window answers the tutorial's message, so it is taken down as the
    // animation starts.
    if (animAction && animAction->actionAnimationName == ActionAnimationName::WINDOW_ROPE_TRANSITION && TutorialOn() &&
        MessagesManager::instance)
        MessagesManager::instance->ForceHideMessage();
}

void GameplayControllerNeighborhood::SkipIntro() {
    GamePlayController::SkipIntro();
    if (startAnimation && startAnimation->gameObject().activeInHierarchy()) {
        // Moves the timeline to its end and evaluates it there, so the scene takes its final pose.
        // The wait loop in OpenWindowToStartCutScene() also ends on this, as the time is no longer
        // below the duration.
        startAnimation->SetTime(startAnimation->duration());
        startAnimation->Evaluate();
    }
}

void GameplayControllerNeighborhood::OnGetCatchedCustom() {
    // The scene asked for is the neighbourhood itself, so a catch here starts the map again
    // instead of leading to the hut.
    if (GameManager::instance) GameManager::instance->OnChangeGameplayScene(SceneTable::Get().BuildIndex(GameScene::BARRIO), 1.f);
}

// The camera reference is taken by value, so the coroutine keeps its own copy across its waits; a
// reference parameter could outlive what it refers to.
Routine GameplayControllerNeighborhood::OpenWindowToStartCutScene(Ref<GameObject> cutSceneCamera) {
    SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance;
    GameUIManager* hud = GameUIManager::instance;
    // 1. The window slides up while the cut scene starts behind the player's eyes.
    if (TutorialOn() && MessagesManager::instance) MessagesManager::instance->ForceHideMessage();
    // Control stays off until the matching AllowPlayer(true, true) near the end; an early exit
    // added in between would have to restore it, along with the HUD and the look.
    AllowPlayer(false, false);
    if (MusicManager::instance) MusicManager::instance->OnFadeOutGameplayMusic();
    if (startAnimation) {
        startAnimation->gameObject().SetActive(true);
        startAnimation->Play();
    }
    // A depth of -1 keeps this camera behind the player's view for now; step 3 raises it to 1 once
    // the eyes have reached it, so the change of camera doesn't show as a jump.
    SetCameraDepth(cutSceneCamera.get(), -1.f);
    if (room_window) AudioManager::Get().PlaySound3DAtTransform("open_window", room_window->transform());
    if (hud) {
        hud->cutSceneEnabled = true;
        hud->OnEnterCutscene(false);
    }
    if (room_window)
        co_await Tweens::LocalMoveY(room_window->transform(), windowOpenPosition, 0.65f).SetEase(openWindowAnimCurve);
    // 2. The player's eyes go to the cut-scene camera.
    Transform* eyes = playerCamera ? playerCamera.get() : look ? &look->transform() : nullptr;
    // The starting pose is kept before the eyes are moved, because step 5 brings them back to
    // exactly this place and rotation.
    const Vector3 eyesAt = eyes ? eyes->position() : Vector3::zero();
    const Vector3 eyesEuler = eyes ? eyes->rotation().eulerAngles() : Vector3::zero();
    if (eyes && cutSceneCamera) co_await TweenToTransform(*eyes, cutSceneCamera->transform(), 0.5f);
    // 3. The cut-scene camera takes over.
    SetCameraLookActive(false);
    if (cutSceneCamera) {
        cutSceneCamera->SetActive(true);
        SetCameraDepth(cutSceneCamera.get(), 1.f);
    }
    if (hud) hud->ShowSkipButton();
    // 4. It plays to its end, or to the skip.
    while (startAnimation && startAnimation->IsPlaying() && startAnimation->time() < startAnimation->duration() &&
           !skipIntro)
        co_await NextFrame();
    // A skip may come in the middle, so the final pose is applied here, and one frame passes
    // before the timeline's object is switched off.
    if (skipIntro && startAnimation) {
        startAnimation->SetTime(startAnimation->duration());
        startAnimation->Evaluate();
        co_await NextFrame();
    }
    // 5. Back to the player's eyes.
    skipIntro = false;
    if (startAnimation) startAnimation->gameObject().SetActive(false);
    if (cutSceneCamera) cutSceneCamera->SetActive(false);
    if (hud) {
        hud->HideSkipButton();
        hud->OnExitCinematic(true);
    }
    SetCameraLookActive(true);
    // Returns to the pose saved in step 2, while the player still can't move.
    if (eyes) co_await TweenToTransform(*eyes, eyesAt, eyesEuler, 0.35f);
    // 6. The player's again: the rope can be placed, and the map falls in place (with the tutorial,
    //    at the end of its hiding step).
    Log::Info("Devolver el control al jugador");
    AllowPlayer(true, true);
    Show(ropePuzleAction, true);
    if (MusicManager::instance) MusicManager::instance->OnFadeInGameplayMusic();
    // With the tutorial on, the map is not activated here; the event tells the tutorial that the
    // window is open.
    if (TutorialOn())
        GameEvents::sequenceFinished.Raise("open_window");
    else
        ActivateMapItem();
}

void GameplayControllerNeighborhood::PlayFallMapAnimation() { StartCoroutine(FallMapRoutine()); }

Routine GameplayControllerNeighborhood::FallMapRoutine() {
    GameUIManager* hud = GameUIManager::instance;
    if (hud) {
        hud->cutSceneEnabled = true;
        hud->OnEnterCutscene(false);
    }
    co_await WaitForSeconds(2.f);
    if (fallMapAnimation) {
        fallMapAnimation->gameObject().SetActive(true);
        fallMapAnimation->Play();
    }
    // The view stays still on the falling map; the look object itself stays on, or the player would
    // come out of hiding with no eyes (it carries his camera and his hiding-place view).
    SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance;
    // The earlier setting is remembered instead of assuming true, so a view that was already
    // locked stays locked afterwards.
    const bool couldLook = look && look->canLook;
    if (look) look->canLook = false;
    if (fallMapAnimation) co_await WaitForSeconds(fallMapAnimation->duration());
    if (fallMapAnimation) fallMapAnimation->gameObject().SetActive(false);
    // The look object may have been destroyed or replaced during the wait; comparing it with the
    // current instance first avoids writing through an old pointer.
    if (look && SimpleSmoothMouseLook::instance == look) look->canLook = couldLook;
    // Raised even when there is no animation to play, so the tutorial step is still reported as
    // finished.
    GameEvents::sequenceFinished.Raise("fall_map");
    if (hud) hud->OnExitCinematic(true);
}

// Sets the flag as a finished game would, then plays the ending directly without reloading the
// scene.
void GameplayControllerNeighborhood::TestCompleteGame() {
    if (GameManager::instance) GameManager::instance->gameCompleted = true;
    PlayCompleteGameAnimation();
}

void GameplayControllerNeighborhood::PlayCompleteGameAnimation() { StartCoroutine(CompleteGameRoutine()); }

Routine GameplayControllerNeighborhood::CompleteGameRoutine() {
    // The time left in the sequence, reduced as the steps pass. Without a timeline it is the sum
    // of the steps, 32.5 + 3 + 3 + 2 = 40.5 s.
    float total = gameCompleteAnimation ? gameCompleteAnimation->duration() : kBelongingsAt + kEndWindowAfter +
                                                                                   kRateAfter + kButtonsAfter;
    Log::Info("The final sequence starts");
    // 1. Everyone off the stage; the camera flies the final sequence.
    if (PlayerController::instance) PlayerController::instance->gameObject().SetActive(false);
    if (ZovBehaviour::instance) ZovBehaviour::instance->gameObject().SetActive(false);
    Show(van_gameplay, false);
    SetCameraLookActive(false);
    if (gameCompleteAnimation) {
        gameCompleteAnimation->gameObject().SetActive(true);
        gameCompleteAnimation->Play();
    }
    UpdateFog(true, 13.f, 18.f);
    co_await WaitForSeconds(kBelongingsAt);
    // 2. His belongings, on display for good.
    Show(zovItems, true);
    total -= kBelongingsAt;
    co_await WaitForSeconds(kEndWindowAfter);
    // 3. The end window; its rate button unless the player rated already.
    total -= kEndWindowAfter;
    CompleteGameWindowController* window = CompleteGameWindowController::instance;
    if (window) window->ShowWindow();
    // The buttons start hidden and come in one step at a time; with no window an empty reference
    // is passed and Show() does nothing.
    Show(window ? window->rateButton : Ref<GameObject>(), false);
    Show(window ? window->backButton : Ref<GameObject>(), false);
    Show(window ? window->zaffleButton : Ref<GameObject>(), false);
    // A player who has rated skips this wait too, so the other buttons come at 37.5 s instead of
    // 40.5 s. The 3 s are then not taken from total and lengthen the last wait.
    if (Prefs::GetInt(prefs::kRateGame, 0) != 1) {
        co_await WaitForSeconds(kRateAfter);
        if (window) Show(window->rateButton, true);
        total -= kRateAfter;
    }
    // 5-6. Back and the second chapter.
    co_await WaitForSeconds(kButtonsAfter);
    total -= kButtonsAfter;
    if (window) {
        Show(window->backButton, true);
        Show(window->zaffleButton, true);
    }
    // Stops 0.05 s short so that the final camera is up before the timeline ends. A 60 s timeline
    // with the rate step has 60 - 40.5 = 19.5 s left and waits 19.45 s; with 40.5 s in all, the
    // result would be negative and is held at 0.
    co_await WaitForSeconds(std::max(0.f, total - 0.05f));
    // 7. The final camera stays on screen.
    if (finalCamera) {
        // Detached first, so that switching off the timeline's object below can't take the camera
        // with it. Depth 5 puts it in front of the cut-scene camera's 1.
        finalCamera->transform().SetParent(nullptr, true);
        finalCamera->SetActive(true);
        SetCameraDepth(finalCamera.get(), 5.f);
    }
    if (gameCompleteAnimation) gameCompleteAnimation->gameObject().SetActive(false);
    UpdateFog(false, 13.f, 18.f);
}
