#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// A look area for viewer scenes: put it on a UI element (usually a full-screen, invisible
// image) and dragging a finger or the mouse over it turns `target` (a camera) by
// `degreesPerPixel`, yaw about the world's up and pitch within +-pitchLimit. Dragging up looks up.
// The game has its own look zones; this one serves scenes that only need to be looked around.
class DragLookZone final : public Component, public IDragHandler {
public:
    Ref<Transform> target;
    float degreesPerPixel = 0.2f;
    float pitchLimit = 80.f;

    void OnDrag(PointerEventData& eventData) override;
    bool UseDragThreshold() const override { return false; }

private:
    bool initialised_ = false;
    float yaw_ = 0.f, pitch_ = 0.f;
};

}  // namespace engine
