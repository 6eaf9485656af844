/*
 * Covers the screen, swaps the scene beneath and uncovers it again. FadeOut stores the target, and
 * the end of the background's fade leads through OnFadeOutComplete to LoadTarget, which loads at
 * once or through a delayed coroutine. The engine's loaded-scene callback then starts FadeIn,
 * whose end hides the canvas. The loading flag spans this whole path, and targetScene steers the
 * delay as well as the message shown and later faded out.
 */
#include "src/flow/TransitionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/SceneTable.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/flow/GameManager.h"
#include "src/flow/GamePlayController.h"
#include "src/core/GameTypes.h"
#include "src/core/MapNameTable.h"

using namespace engine;

namespace {
// Delays are in seconds. LoadTarget takes the first of the two menu delays when the scene being
// left has an index below kNeighbourhoodIndex, and the second otherwise.
constexpr float kMenuDelayFromStart = 8.f;
constexpr float kMenuDelayFromGame = 2.f;
constexpr float kNeighbourhoodDelay = 2.f;
constexpr float kConfigurationMenuDelay = 8.f;
// A build index that also serves as a border: targets above it announce themselves with
// gameplayMessage, the others with loadingMessage.
constexpr int kNeighbourhoodIndex = 3;

// The %g format drops trailing zeros, so the log reads "8" or "0.5" where std::to_string would
// print "8.000000".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
}  // namespace

void TransitionManager::Awake() {
    instance = this;
    SceneTransitions::instance = this;
    if (!mCanvas) mCanvas = GetComponent<Canvas>();
    if (mCanvas) mCanvas->SetEnabled(false);
    Object::DontDestroyOnLoad(gameObject());
    previousScene = 0;
    if (loadingMessage) loadingMessage->gameObject().SetActive(false);
    // Set by hand because OnLevelFinishedLoading returns early for the logo scene and would not
    // record it.
    currentLoadedScene_ = SceneTable::Get().logo();
}

// The listener id is kept so that OnDisable can remove exactly this registration; the lambda
// captures this object and must not stay registered after it is gone.
void TransitionManager::OnEnable() {
    sceneLoadedListener_ = SceneManager::AddSceneLoadedListener([this](Scene& scene) { OnLevelFinishedLoading(scene); });
}

void TransitionManager::OnDisable() {
    SceneManager::RemoveSceneLoadedListener(sceneLoadedListener_);
    sceneLoadedListener_ = 0;
}

// Each pointer is cleared just if it still refers to this object, so a newer instance is not wiped
// out.
void TransitionManager::OnDestroy() {
    if (SceneTransitions::instance == this) SceneTransitions::instance = nullptr;
    if (instance == this) instance = nullptr;
}

// ---- fading out ----

void TransitionManager::FadeOut(int sceneIndex, float duration) {
    if (logEnabled) Log::Info("Start Fade Out to Scene " + std::to_string(sceneIndex) + " with duration = " + Number(duration));
    // Must be stored before PrepareFadeOut, which picks the message by the target.
    targetScene = sceneIndex;
    PrepareFadeOut();
    if (fadeContent) Tweens::Fade(*fadeContent, 1.f, duration);
    if (fadeBackground) {
        // The background's fade alone drives the load; the content fade is merely visual. Without
        // a background there is nothing to wait for, and the load follows immediately.
        Tweens::Fade(*fadeBackground, 1.f, duration).OnComplete([this] { OnFadeOutComplete(); });
    } else {
        OnFadeOutComplete();
    }
}

void TransitionManager::PrepareFadeOut() {
    if (mCanvas) mCanvas->SetEnabled(true);
    loading = true;
    SetBackgroundBlocksTouches(true);
    // A fade in that is still running would pull the same objects back towards transparent while
    // the new fade covers the screen.
    StopFades();
    if (gameplayMessage) Tweens::Kill(*gameplayMessage);
    if (loadingMessage) {
        Tweens::Kill(*loadingMessage);
        loadingMessage->gameObject().SetActive(false);
    }
    // With the border at 3, target 4 shows the captured text or the name of the next map, while
    // target 3 shows the plain loading text.
    if (targetScene > kNeighbourhoodIndex) {
        if (!gameplayMessage) return;
        Text& message = *gameplayMessage;
        message.gameObject().SetActive(true);
        message.color.a = 0.f;
        // Without a gameplay controller the state falls back to Starting, which leads to the
        // next-scene message.
        const GameplayState state =
            GamePlayController::instance ? GamePlayController::instance->gameplayState() : GameplayState::Starting;
        if (state == GameplayState::Catched) {
            message.SetText(LocalizationManager::GetTranslation("message_captured"));
        } else if (state == GameplayState::GameOver) {
            // A game over shows no text on the overlay, so the message activated above is switched
            // off again.
            message.gameObject().SetActive(false);
            return;
        } else {
            message.SetText(NextSceneMessage());
        }
        Tweens::Fade(message, 1.f, 0.5f);
    } else if (loadingMessage) {
        Text& message = *loadingMessage;
        message.gameObject().SetActive(true);
        message.SetText(LocalizationManager::GetTranslation("message_loading"));
        Tweens::Fade(message, 1.f, 0.25f);
    }
}

// Two lookups: the map's name is translated first and then fills placeholder 0 of the translated
// sentence.
std::string TransitionManager::NextSceneMessage() const {
    const std::string mapName = LocalizationManager::GetTranslation(MapNameTable::NameKey(targetScene));
    return LocalizationManager::GetTranslation("message_nextscene", {{"0", mapName}});
}

// The game manager hears that the old scene finishes while that scene is still loaded.
// previousScene is updated before LoadTarget because the menu delay depends on it.
void TransitionManager::OnFadeOutComplete() {
    if (logEnabled) Log::Info("Fade Out finished");
    if (GameManager::instance) {
        if (currentLoadedScene_ == SceneTable::Get().menu()) GameManager::instance->OnMenuSceneFinished();
        else if (SceneTable::Get().IsGameplay(currentLoadedScene_)) GameManager::instance->OnGameplaySceneFinished();
    }
    previousScene = currentLoadedScene_;
    if (logEnabled) Log::Info("Load scene " + std::to_string(targetScene));
    LoadTarget();
}

void TransitionManager::LoadTarget() {
    // Drops a delayed load that is still waiting, so the newest request wins and two loads do not
    // follow each other.
    if (delayedLoad_) StopCoroutine(delayedLoad_);
    delayedLoad_ = {};
    if (targetScene <= 0) return;  // nothing to load: the screen stays covered
    if (targetScene == SceneTable::Get().menu()) {
        // Leaving scene 1 for the menu waits 8 s; leaving scene 3 or 4 waits 2 s.
        const float delay = previousScene < kNeighbourhoodIndex ? kMenuDelayFromStart : kMenuDelayFromGame;
        delayedLoad_ = StartCoroutine(LoadSceneAfter(targetScene, delay));
    } else if (targetScene == kNeighbourhoodIndex) {
        delayedLoad_ = StartCoroutine(LoadSceneAfter(targetScene, kNeighbourhoodDelay));
    } else {
        SceneManager::LoadScene(targetScene);
    }
}

Routine TransitionManager::LoadSceneAfter(int sceneIndex, float seconds) {
    if (logEnabled) Log::Info("Load scene " + std::to_string(sceneIndex) + " after " + Number(seconds) + "s of delay");
    co_await WaitForSeconds(seconds);
    if (logEnabled) Log::Info("Load scene " + std::to_string(sceneIndex) + " delayed");
    // Cleared before the load, so a later LoadTarget does not try to stop a coroutine that has
    // already run its course.
    delayedLoad_ = {};
    SceneManager::LoadScene(sceneIndex);
}

// ---- the new scene ----

void TransitionManager::OnLevelFinishedLoading(Scene& scene) {
    if (logEnabled) Log::Info("Loaded scene is " + scene.name());
    const int index = scene.buildIndex();
    // The logo is neither reported nor faded in, and currentLoadedScene_ keeps its value. The
    // configuration scene below leaves it unchanged too and goes on to the menu.
    if (index == SceneTable::Get().logo()) return;
    if (index == SceneTable::Get().configuration()) {
        // The overlay stays opaque with its message while the configuration scene starts the managers.
        delayedLoad_ = StartCoroutine(LoadSceneAfter(SceneTable::Get().menu(), kConfigurationMenuDelay));
        return;
    }
    currentLoadedScene_ = index;
    if (logEnabled) {
        Log::Info("Previous scene index = " + std::to_string(previousScene));
        Log::Info("Current scene index = " + std::to_string(index));
    }
    // The manager is told before the fade in starts, so what it does in this call happens under
    // the overlay.
    if (GameManager::instance) {
        if (index == SceneTable::Get().menu()) GameManager::instance->OnMenuSceneLoaded();
        else if (SceneTable::Get().IsGameplay(index)) GameManager::instance->OnGameplaySceneLoaded();
    }
    FadeIn(3.f);
}

// ---- fading in ----

void TransitionManager::FadeIn(float duration) {
    if (logEnabled) Log::Info("Start Fade In");
    PrepareFadeIn();
    if (fadeContent) Tweens::Fade(*fadeContent, 0.f, duration);
    if (fadeBackground) {
        Tweens::Fade(*fadeBackground, 0.f, duration).OnComplete([this] { OnFadeInComplete(); });
    } else {
        OnFadeInComplete();
    }
}

void TransitionManager::PrepareFadeIn() {
    if (mCanvas) mCanvas->SetEnabled(true);
    StopFades();
    // Touches pass through as soon as the overlay begins to clear, although loading stays true
    // until it has gone.
    SetBackgroundBlocksTouches(false);
    if (targetScene <= kNeighbourhoodIndex) {
        if (loadingMessage) Tweens::Fade(*loadingMessage, 0.f, 0.25f);
    } else if (gameplayMessage && gameplayMessage->gameObject().activeSelf()) {
        // One second of delay and two of fading end together with the 3 s fade in that a loaded
        // scene starts. After a game over the message is inactive and is left alone.
        Tweens::Fade(*gameplayMessage, 0.f, 2.f).SetDelay(1.f);
    }
}

// Clearing loading ends the transition: from here the gameplay controller may pause again,
// including a pause it had put off.
void TransitionManager::OnFadeInComplete() {
    if (logEnabled) Log::Info("Fade In finished");
    if (gameplayMessage) gameplayMessage->gameObject().SetActive(false);
    if (mCanvas) mCanvas->SetEnabled(false);
    loading = false;
}

// Stops the two overlay fades; the tweens of the messages are killed separately in PrepareFadeOut.
void TransitionManager::StopFades() {
    if (fadeBackground) Tweens::Kill(*fadeBackground);
    if (fadeContent) Tweens::Kill(*fadeContent);
}

void TransitionManager::SetBackgroundBlocksTouches(bool blocks) {
    if (fadeBackground) fadeBackground->raycastTarget = blocks;
}
