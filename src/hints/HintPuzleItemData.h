#pragma once
#include "src/core/ItemNames.h"

// The hints about one carryable item. The two stored flags stay unlocked for good; the radar flags
// last one game.
struct HintPuzleItemData {
    PuzleItemName puzleItemName = PuzleItemName::NONE;  // scene data
    PuzleName linkedPuzle = PuzleName::NONE;            // scene data: where the item is used
    bool unlocked = false;                              // scene data; not read by the hints
    bool locationUnlocked = false;                      // stored
    bool linkedPuzleUnlocked = false;                   // stored
    bool locationBoosterUnlocked = false;               // this game only
    bool locationBoosterEnabled = false;                // this game only
    // Whether the player has come across the item (its entry is listed only then); kept under its own key.
    bool met = false;
};
