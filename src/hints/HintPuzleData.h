#pragma once
#include <string>

#include "src/core/ItemNames.h"

// The hints about one puzzle; all three flags are stored and stay unlocked for good.
struct HintPuzleData {
    PuzleName puzleName = PuzleName::NONE;                // scene data
    PuzleItemName linkedPuzleItem = PuzleItemName::NONE;  // scene data: what solves it
    bool unlocked = false;                                // scene data; not read by the hints
    bool infoUnlocked = false;                            // stored
    bool locationUnlocked = false;                        // stored
    bool linkedItemUnlocked = false;                      // stored
    // Scene data: the hint's own wording (a nudge, not the answer); empty shows the puzzle's description.
    std::string descriptionKey;
    bool met = false;  // the player has come across the puzzle
};
