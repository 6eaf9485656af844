#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// A ball joint whose `twistAxis` (local; a bone's length) may swing inside a cone and twist about
// itself, as a shoulder or a neck: up to swingSpan1 degrees about `swingAxis` (local, made perpendicular
// to the twist axis), swingSpan2 degrees about the axis perpendicular to both, and twistSpan degrees
// either way about the twist axis.
class ConeTwistJoint : public Joint {
public:
    Vector3 twistAxis = Vector3::right();
    Vector3 swingAxis = Vector3::forward();
    float swingSpan1 = 45.f;
    float swingSpan2 = 45.f;
    float twistSpan = 45.f;

    const char* typeName() const override { return "ConeTwistJoint"; }
};

}  // namespace engine
