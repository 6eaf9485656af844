#include "src/menus/FirstMenuController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "src/core/GameState.h"
#include "src/core/UiKeys.h"
#include "src/menus/PlayWindowController.h"
#include "src/services/AgePopup.h"

using namespace engine;

void FirstMenuController::Awake() {
    instance = this;
    // Newest owner answers: the play window's Play starts the game here, then the window closes.
    UiKeys::Register("playsettings_clickplay", this, [this](GameObject*) {
        OnLoadGame();
        if (PlayWindowController::instance) PlayWindowController::instance->CloseWindow();
    });
}

void FirstMenuController::Start() { StartCoroutine(StartMenu()); }

void FirstMenuController::OnDestroy() {
    UiKeys::UnregisterAll(this);
    if (instance == this) instance = nullptr;
}

Routine FirstMenuController::StartMenu() {
    Time::timeScale = 1.f;
    if (versionText) versionText->text = "V " + Application::version();
    // The first run asks the player's age before the menu goes on.
    if (AgePopup::instance && !AgePopup::HasAnswered()) co_await AgePopup::instance->Show();
}

void FirstMenuController::OnLoadGame() {
    Time::timeScale = 1.f;
    if (GameState::current) GameState::current->LoadGameScene();
}
