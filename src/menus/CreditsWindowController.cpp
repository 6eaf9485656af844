/*
 * Binds the credits window to its open and close keys and publishes the live instance.
 */
#include "src/menus/CreditsWindowController.h"

void CreditsWindowController::Awake() {
    instance = this;
    AwakeWindow("credits_clickopen", "credits_clickclose");
}

void CreditsWindowController::OnDestroy() {
    MenuWindowController::OnDestroy();
    if (instance == this) instance = nullptr;
}
