/*
 * Turns pointer drags into a yaw and clamped pitch kept here; the target's own angles are read
 * only on the first drag.
 */
#include "engine/render/DragLookZone.h"

#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void DragLookZone::OnDrag(PointerEventData& eventData) {
    Transform* view = target.get();
    if (!view) return;
    if (!initialised_) {
        const Vector3 euler = view->eulerAngles();
        yaw_ = euler.y;
        // An angle of 350 becomes -10, so the clamp sees a signed pitch.
        pitch_ = euler.x > 180.f ? euler.x - 360.f : euler.x;
        initialised_ = true;
    }
    yaw_ += eventData.delta.x * degreesPerPixel;
    pitch_ = Mathf::Clamp(pitch_ - eventData.delta.y * degreesPerPixel, -pitchLimit, pitchLimit);
    view->SetEulerAngles({pitch_, yaw_, 0.f});
}

}  // namespace engine
