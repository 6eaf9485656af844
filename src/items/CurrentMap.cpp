#include "src/items/CurrentMap.h"

#include "src/core/GameManager.h"
#include "src/core/GamePlayController.h"

GameScene CurrentGameMap() {
    if (GameManager::instance) {
        const GameScene scene = GameManager::instance->CurrentScene();
        if (scene != GameScene::MENU) return scene;
    }
    return GamePlayController::instance ? GamePlayController::instance->scene : GameScene::MENU;
}
