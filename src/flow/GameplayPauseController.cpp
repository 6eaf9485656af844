#include "src/flow/GameplayPauseController.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "src/core/GameState.h"
#include "src/flow/GamePlayController.h"
#include "src/player/PlayerInteraction.h"

using namespace engine;

void GameplayPauseController::Awake() {
    instance = this;
    ShowLivesLeft();
}

void GameplayPauseController::OnDestroy() {
    if (instance == this) instance = nullptr;
    // A scene replaced while paused must not leave the next one frozen.
    if (paused) Time::timeScale = 1.f;
}

// Escape toggles the pause of a game in progress; the gameplay controller decides when that is.
void GameplayPauseController::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    GamePlayController* gameplay = GamePlayController::instance;
    if (paused) {
        if (gameplay)
            gameplay->OnContinueGameplay();
        else
            Continue();
    } else if (gameplay && gameplay->CanPause()) {
        gameplay->OnPauseGameplay();
    }
}

void GameplayPauseController::Pause() {
    paused = true;
    ShowLivesLeft();
    if (window) window->SetActive(true);
    Time::timeScale = 0.f;
    AudioManager::Get().PauseEverything();
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
}

void GameplayPauseController::Continue() {
    Time::timeScale = 1.f;
    paused = false;
    if (window) window->SetActive(false);
    AudioManager::Get().UnpauseEverything();
    // Back to the cursor of the player's input mode (locked for the mouse look on the desktop).
    if (PlayerInteraction::instance) PlayerInteraction::instance->UpdateCursorByInputMode();
}

std::string GameplayPauseController::LivesLeftText(int lives) {
    return LocalizationManager::GetTranslation("pause_lives_left", {{"0", std::to_string(lives)}});
}

void GameplayPauseController::ShowLivesLeft() {
    if (lifeAmountText && GameState::current)
        lifeAmountText->SetText(LivesLeftText(GameState::current->currentLifes()));
}
