#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The radar's arrow on the HUD: while the radar tracks an item that lies on this map, it turns every
// frame to show which way the item is from where the player looks (up is straight ahead).
class HintsRadarPointer : public engine::Component {
public:
    engine::Ref<engine::GameObject> arrow;  // scene data: the arrow, turned about its centre

    void LateUpdate() override;

    bool shown() const;
    // Degrees from the view's heading to the item, clockwise seen from above (right is positive).
    float bearing() const { return bearing_; }

    // The bearing of `to` seen from `from` looking along `forward`, on the ground plane.
    static float Bearing(const engine::Vector3& from, const engine::Vector3& forward,
                         const engine::Vector3& to);

private:
    float bearing_ = 0.f;
};
