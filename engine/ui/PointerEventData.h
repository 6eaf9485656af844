#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

// What the event system knows about one pointer (a finger, or the mouse as pointer -1) while it
// is down; handlers receive it with every pointer event. Positions are screen pixels from the
// bottom-left corner, +Y up.
struct PointerEventData {
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;
    Vector2 position;       // now
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;  // where the pointer went down
    bool dragging = false;
    bool eligibleForClick = false;  // false once a drag took the pointer over
    bool useDragThreshold = true;   // the drag handler waits for the pointer to travel first

    Ref<GameObject> pointerCurrentRaycast;  // the topmost raycast target under the pointer
    Ref<GameObject> pointerPress;           // got pointer down and will get pointer up
    Ref<GameObject> pointerDrag;            // receives the drag events
};

}  // namespace engine
