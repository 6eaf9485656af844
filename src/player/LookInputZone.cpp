#include "src/player/LookInputZone.h"

#include "engine/ui/PointerEventData.h"
#include "src/player/SimpleSmoothMouseLook.h"

using namespace engine;

void LookInputZone::OnBeginDrag(PointerEventData& eventData) {
    if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->OnStartOrbit(eventData);
}

void LookInputZone::OnDrag(PointerEventData& eventData) {
    if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->DoOrbit(eventData.delta, false);
}

void LookInputZone::OnEndDrag(PointerEventData& eventData) {
    if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->OnFinishOrbit(eventData.delta);
}
