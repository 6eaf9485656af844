#include "src/menus/QuitButtonBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "src/core/UiKeys.h"

using namespace engine;

bool QuitButtonBehaviour::Available() {
    const Platform platform = Application::platform();
    if (platform == Platform::Desktop) return true;
    // A headless run playing the desktop (its --desktop-input) shows it too, so a test can press it.
    return platform == Platform::Headless && !Application::touchIsDefault();
}

void QuitButtonBehaviour::Awake() {
    if (!Available()) {
        gameObject().SetActive(false);
        return;
    }
    UiKeys::Register("menu_quit", this, [](GameObject*) {
        Log::Info("Quit from the menu");
        Application::Quit();
    });
}

void QuitButtonBehaviour::OnDestroy() { UiKeys::UnregisterAll(this); }
