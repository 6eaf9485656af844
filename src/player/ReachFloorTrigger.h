#pragma once
#include "engine/core/Component.h"

// Marks the floor below the start room's window: touching it during the tutorial's step of getting
// out through the window ends that step (the player controller checks for it on contact).
class ReachFloorTrigger : public engine::Component {};
