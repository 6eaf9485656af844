#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// One axis of turning, as a door or a knee: `axis` is in the object's local space. With `useLimits` the
// angle (degrees, counted as Quaternion::AngleAxis counts a turn of this body about the axis) stays in
// [lowerLimit, upperLimit].
class HingeJoint : public Joint {
public:
    Vector3 axis = Vector3::right();
    bool useLimits = false;
    float lowerLimit = -90.f;
    float upperLimit = 90.f;

    // The angle turned from the rest pose, in degrees (0 while the joint is not in the simulation).
    float angle() const;

    const char* typeName() const override { return "HingeJoint"; }
};

}  // namespace engine
