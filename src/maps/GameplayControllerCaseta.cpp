/*
 * Adjusts the hut's arrival. Not caught, the wait point becomes 3.25; caught with the hut as
 * previous scene, the timeline starts at 5; caught elsewhere, both stay unchanged. No game state
 * counts as not caught.
 */
#include "src/maps/GameplayControllerCaseta.h"

#include "engine/animation/Timeline.h"
#include "src/core/GameState.h"
#include "src/core/SceneTable.h"
#include "src/flow/TransitionManager.h"

using namespace engine;

namespace {
constexpr float kVanArrivalCut = 3.25f;
constexpr float kCaughtAgainStart = 5.f;
}  // namespace

void GameplayControllerCaseta::PrepareArrivalTimeline(Timeline& timeline, float& waitPoint) {
    const bool caught = GameState::current && GameState::current->playerCatched;
    const int previous = TransitionManager::instance ? TransitionManager::instance->previousScene : 0;
    if (!caught) waitPoint = kVanArrivalCut;
    else if (previous == SceneTable::Get().BuildIndex(GameScene::CASETA)) timeline.SetTime(kCaughtAgainStart);
    // (The hut's second cut-scene camera goes behind here with the hut's own puzzles.)
}
