#pragma once
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* ToString(TouchPhase phase);

// One finger on the screen during this frame. Positions are in pixels from the bottom-left
// corner of the screen, +Y up; the delta is the movement since the previous frame.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;
    Vector2 pressPosition;  // where the finger came down
};

}  // namespace engine
