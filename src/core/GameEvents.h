#pragma once
#include <string>

#include "engine/math/Vector3.h"
#include "src/core/GameEvent.h"
#include "src/core/GameTypes.h"
#include "src/core/ItemNames.h"

// The game's events, raised where they happen and heard by whoever cares.
struct GameEvents {
    static inline GameEvent<> menuSceneLoaded;
    static inline GameEvent<GameScene> gameplaySceneLoaded;
    static inline GameEvent<GameScene> gameplaySceneClosed;
    static inline GameEvent<> gameStarted;
    static inline GameEvent<PuzleName> puzzleSolved;
    // The player stepped into or out of the volume of an unsolved puzzle (the hints light their alert).
    static inline GameEvent<PuzleName> puzzleZoneEntered;
    static inline GameEvent<PuzleName> puzzleZoneLeft;
    static inline GameEvent<PuzleItemName> itemTaken;
    static inline GameEvent<PuzleItemName> itemDropped;
    // Something the enemy may hear: where, how loud (the game's noise strength) and on what surface
    // (its tag; grass muffles a step).
    static inline GameEvent<engine::Vector3, float, std::string> noise;
    static inline GameEvent<> playerCaught;
    static inline GameEvent<> gameOver;
    static inline GameEvent<> gameCompleted;
    // Moments the tutorial waits for that no other event names: the first look around (a second
    // after the first drag), touching the floor marker under the start room's window, standing in a
    // hiding place's volume, and a map's scripted sequence handing control back (by its name).
    static inline GameEvent<> lookedAround;
    static inline GameEvent<> floorReached;
    static inline GameEvent<> hidingPlaceEntered;
    static inline GameEvent<std::string> sequenceFinished;
    static inline GameEvent<> tutorialStarted;
    static inline GameEvent<> tutorialFinished;
};
