/*
 * Publishes the map's holder controller through a static pointer, starts gameplay itself when the
 * map is flagged for it, and on Initialize collects the map's holders and empties each one's item
 * list.
 */
#include "src/items/ItemHolderSceneController.h"

#include "engine/core/World.h"
#include "src/core/Gameplay.h"
#include "src/items/ItemHolderBehaviour.h"

using namespace engine;

void ItemHolderSceneController::Awake() { instance = this; }

void ItemHolderSceneController::Start() {
    if (startGameplayOnLoad && Gameplay::instance) Gameplay::instance->OnInitializeGameplay();
}

void ItemHolderSceneController::OnDestroy() {
    // A controller that has since taken over the pointer must keep it, so only the current owner
    // clears it.
    if (instance == this) instance = nullptr;
}

void ItemHolderSceneController::Initialize() {
    itemHolders = FindObjectsOfType<ItemHolderBehaviour>(true);
    for (ItemHolderBehaviour* holder : itemHolders) holder->Initialize();
}
