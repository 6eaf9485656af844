/*
 * Switches the diary from closed to open on the first press and hands later presses to the reader
 * window. The isOpened flag drives the models, the action shown and what a press does.
 */
#include "src/enemy/ZovDiary.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/enemy/ZovDiaryWindowController.h"
#include "src/player/PlayerInteraction.h"

using namespace engine;

namespace {
constexpr const char* kLookTerm = "look";
}

void ZovDiary::Start() {
    data = CopyKindTerms();
    // A scene may place the book already open; its first press then goes straight to the reader.
    if (isOpened) interactionKey = kLookTerm;
    ShowModels();
}

void ZovDiary::Interact() {
    KindInteractable::Interact();
    if (isOpened) {
        ShowDiary();
        return;
    }
    isOpened = true;
    interactionKey = kLookTerm;
    ShowModels();
    // The HUD reads an item's texts when the view picks it; have it read the new action now.
    if (PlayerInteraction* view = PlayerInteraction::instance;
        view && view->lastInteractionItem.get() == this)
        view->lastInteractionItem = {};
}

void ZovDiary::ShowDiary() {
    if (!ZovDiaryWindowController::instance) {
        Log::Error("ZovDiary: the scene has no diary reader window");
        return;
    }
    ZovDiaryWindowController::instance->ShowWindow();
}

void ZovDiary::ShowModels() {
    // Either model may be missing; the other still follows the flag.
    if (opened) opened->SetActive(isOpened);
    if (closed) closed->SetActive(!isOpened);
}
