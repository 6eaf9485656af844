/*
 * The scene table is asked only while a game state exists; failing that, the gameplay controller
 * answers, and then MENU.
 */
#include "src/items/CurrentMap.h"

#include "src/core/GameState.h"
#include "src/core/Gameplay.h"
#include "src/core/SceneTable.h"

GameScene CurrentGameMap() {
    if (GameState::current) {
        if (const std::optional<GameScene> scene = SceneTable::Get().ActiveGameplayScene()) return *scene;
    }
    return Gameplay::instance ? Gameplay::instance->gameplayScene() : GameScene::MENU;
}
