/*
 * Swaps the window with what it stands in for. The keys are registered under the controller's
 * address, which OnDestroy uses to drop them together.
 */
#include "src/menus/MenuWindowController.h"

#include "engine/core/GameObject.h"
#include "src/core/UiKeys.h"

using namespace engine;

void MenuWindowController::AwakeWindow(const char* openKey, const char* closeKey) {
    // Hidden directly, since CloseWindow is virtual and an override may do more, such as fading to
    // the menu.
    if (window && window->activeSelf()) window->SetActive(false);
    if (openKey && *openKey) UiKeys::Register(openKey, this, [this](GameObject*) { ShowWindow(); });
    if (closeKey && *closeKey) UiKeys::Register(closeKey, this, [this](GameObject*) { CloseWindow(); });
}

void MenuWindowController::OnDestroy() { UiKeys::UnregisterAll(this); }

void MenuWindowController::ShowWindow() {
    if (window) window->SetActive(true);
    if (hideWhileOpen) hideWhileOpen->SetActive(false);
}

void MenuWindowController::CloseWindow() {
    if (window) window->SetActive(false);
    if (hideWhileOpen) hideWhileOpen->SetActive(true);
}

// False when the window is active itself but has an inactive parent.
bool MenuWindowController::isOpen() const { return window && window->activeInHierarchy(); }
