#include "src/player/LookInputZone.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "src/player/SimpleSmoothMouseLook.h"

using namespace engine;

Vector2 LookInputZone::CanvasUnits(Vector2 pixels) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    const Vector2 perUnit = rt ? rt->pixelsPerUnit() : Vector2::one();
    if (!(perUnit.x > 0.f) || !(perUnit.y > 0.f)) return pixels;
    return {pixels.x / perUnit.x, pixels.y / perUnit.y};
}

// The event system calls it a drag only after the finger has moved a few pixels; those count too, so
// a drag turns by its whole length however many frames it took to pass the threshold.
void LookInputZone::OnBeginDrag(PointerEventData& eventData) {
    SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance;
    if (!look) return;
    look->OnStartOrbit(eventData);
    look->DoOrbit(CanvasUnits(eventData.position - eventData.pressPosition - eventData.delta), false);
}

void LookInputZone::OnDrag(PointerEventData& eventData) {
    if (SimpleSmoothMouseLook::instance)
        SimpleSmoothMouseLook::instance->DoOrbit(CanvasUnits(eventData.delta), false);
}

void LookInputZone::OnEndDrag(PointerEventData& eventData) {
    if (SimpleSmoothMouseLook::instance)
        SimpleSmoothMouseLook::instance->OnFinishOrbit(CanvasUnits(eventData.delta));
}
