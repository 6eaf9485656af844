#include "src/flow/GameplayPauseController.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

using namespace engine;

void GameplayPauseController::Awake() {
    instance = this;
    if (lifeAmountText) lifeAmountText->SetText("1");
}

void GameplayPauseController::OnDestroy() {
    if (instance == this) instance = nullptr;
    // A scene replaced while paused must not leave the next one frozen.
    if (paused) Time::timeScale = 1.f;
}

void GameplayPauseController::Pause() {
    paused = true;
    if (window) window->SetActive(true);
    Time::timeScale = 0.f;
    AudioManager::Get().PauseEverything();
}

void GameplayPauseController::Continue() {
    Time::timeScale = 1.f;
    paused = false;
    if (window) window->SetActive(false);
    AudioManager::Get().UnpauseEverything();
}
