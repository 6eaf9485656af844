/*
 * Turns the HUD arrow towards the item whose radar is on. Each LateUpdate finds the tracked record
 * through the window, decides whether the arrow may show, and only then works out the bearing;
 * while hidden, bearing_ keeps its last value.
 */
#include "src/hints/HintsRadarPointer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "src/hints/HintsWindowController.h"
#include "src/hud/GameUIManager.h"
#include "src/items/ItemData.h"
#include "src/player/PlayerController.h"

using namespace engine;

// Gives the signed turn in degrees from forward to the target, positive to the right, ignoring
// height. Facing +Z with the target due +X, heading is 0 and the result is 90.
float HintsRadarPointer::Bearing(const Vector3& from, const Vector3& forward, const Vector3& to) {
    const float heading = std::atan2(forward.x, forward.z);
    const float target = std::atan2(to.x - from.x, to.z - from.z);
    // The raw difference can pass half a turn, so it is brought into the range above -180 up to
    // 180: heading -170 and target 170 give 340, which becomes -20, the short way round.
    float degrees = (target - heading) * Mathf::Rad2Deg;
    while (degrees > 180.f) degrees -= 360.f;
    while (degrees <= -180.f) degrees += 360.f;
    return degrees;
}

void HintsRadarPointer::LateUpdate() {
    const HintsWindowController* window = HintsWindowController::instance;
    const PuzleItemData* item =
        window && window->usingRadarItem
            ? HintsWindowController::TrackedItemData(window->usingRadarItem->puzleItemName)
            : nullptr;
    const GameUIManager* hud = GameUIManager::instance;
    const PlayerController* player = PlayerController::instance;
    // Only over a running game with the HUD's radar up, and never for the kart, which is driven.
    const bool show = item && item->instance && player && item->name != PuzleItemName::KART &&
                      HintsWindowController::ItemOnCurrentMap(*item) && hud && hud->radarUI &&
                      hud->radarUI->activeInHierarchy() && Time::timeScale > 0.f;
    // SetActive is called only when the state changes, not every frame.
    if (arrow && arrow->activeSelf() != show) arrow->SetActive(show);
    if (!show) return;
    // The heading comes from the camera, childCam before mainCam, with the player's own transform
    // as last resort; the starting point is still the player's position.
    const Transform& view = player->childCam  ? *player->childCam
                            : player->mainCam ? *player->mainCam
                                              : player->transform();
    bearing_ =
        Bearing(player->transform().position(), view.forward(), item->instance->transform().position());
    // A UI turn about +Z is counter-clockwise on screen, so the arrow turns the other way.
    arrow->transform().SetLocalEulerAngles(Vector3(0.f, 0.f, -bearing_));
}

bool HintsRadarPointer::shown() const { return arrow && arrow->activeInHierarchy(); }
