/*
 * Ties the language window to its keys and publishes the instance whose colours the options read.
 */
#include "src/menus/LanguageWindowController.h"

void LanguageWindowController::Awake() {
    instance = this;
    AwakeWindow("languagesettings_clickopen", "languagesettings_clickclose");
}

void LanguageWindowController::OnDestroy() {
    MenuWindowController::OnDestroy();
    if (instance == this) instance = nullptr;
}
