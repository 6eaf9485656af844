/*
 * Makes physics available to scene files and scenario probes. RegisterPhysicsModule describes the
 * component types and their fields to the TypeRegistry, then registers the probes and the readers
 * of the "collider" and "rigidbody" sections. Each reader builds its component apart from the
 * object and attaches it only if its section raised no error, so an object gets a complete
 * component or none. Problems are reported to the LoadContext, and the readers compare its error
 * count before and after a step to learn whether that step failed. The rigidbody reader depends on
 * the type registered here, which it looks up by name.
 */
#include "engine/physics/PhysicsModule.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Probes.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VehicleController.h"
#include "engine/serialize/FieldCodec.h"
#include "engine/serialize/SceneSectionRegistry.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine {
namespace {

// Short text for error messages: %g drops trailing zeros, so 2.5f gives "2.5" and 0.f gives "0".
std::string NumberText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Returns null once an error has been reported, which tells ReadColliderSection to attach nothing.
std::unique_ptr<Collider> ReadBox(const Json& value, LoadContext& context) {
    FieldScope field(context, "box");
    float size[3] = {0.f, 0.f, 0.f};
    if (!ReadNumbers(size, 3, value, context, "a size [x, y, z]")) return nullptr;
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // zero and negative sizes.
    if (!(size[0] > 0.f && size[1] > 0.f && size[2] > 0.f)) {
        context.Error("a box collider needs a positive size on every axis, got [" + NumberText(size[0]) + ", " +
                      NumberText(size[1]) + ", " + NumberText(size[2]) + "]");
        return nullptr;
    }
    auto box = std::make_unique<BoxCollider>();
    box->size = Vector3(size[0], size[1], size[2]);
    return box;
}

std::unique_ptr<Collider> ReadSphere(const Json& value, LoadContext& context) {
    FieldScope field(context, "sphere");
    double radius = 0.0;
    if (!ReadNumber(radius, value, context)) return nullptr;
    // Negated for the same reason as the box test: NaN is refused too.
    if (!(radius > 0.0)) {
        context.Error("a sphere collider needs a positive radius, got " + NumberText(static_cast<float>(radius)));
        return nullptr;
    }
    auto sphere = std::make_unique<SphereCollider>();
    sphere->radius = static_cast<float>(radius);
    return sphere;
}

// Accepts an axis as a letter or as its index and stores the index. Any other string, and a number
// with a fraction part such as 1.0, ends in the error at the bottom; out is then left as it was.
bool ReadDirection(int& out, const Json& value, LoadContext& context) {
    FieldScope field(context, "direction");
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text == "x" || text == "y" || text == "z") {
            // The letters are consecutive, so "x" gives 0, "y" gives 1 and "z" gives 2.
            out = text[0] - 'x';
            return true;
        }
    } else if (value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() <= 2) {
        out = value.get<int>();
        return true;
    }
    ReportExpected(context, "\"x\", \"y\", \"z\" or 0, 1, 2", value);
    return false;
}

// Goes through the keys that are present instead of asking for each one, so unknown keys are
// caught and an omitted key keeps the value a new CapsuleCollider starts with.
std::unique_ptr<Collider> ReadCapsule(const Json& value, LoadContext& context) {
    FieldScope field(context, "capsule");
    if (!value.is_object()) {
        ReportExpected(context, "an object {\"radius\", \"height\", \"direction\"}", value);
        return nullptr;
    }
    auto capsule = std::make_unique<CapsuleCollider>();
    // Errors clear this flag but do not end the loop, so one load reports all the bad keys of a
    // capsule.
    bool ok = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        double number = 0.0;
        if (it.key() == "radius" || it.key() == "height") {
            FieldScope inner(context, it.key());
            if (!ReadNumber(number, *it, context)) {
                ok = false;
                continue;
            }
            (it.key() == "radius" ? capsule->radius : capsule->height) = static_cast<float>(number);
        } else if (it.key() == "direction") {
            // ReadDirection stands before && ok so that it still runs, and reports, after an
            // earlier key has failed.
            ok = ReadDirection(capsule->direction, *it, context) && ok;
        } else {
            context.Error("unknown key \"" + it.key() + "\" of a capsule (it has radius, height, direction)");
            ok = false;
        }
    }
    // Tested after the loop because keys come in any order and may be missing; the test sees the
    // final values, defaults included. It is skipped after an error, when the values may not be
    // those of the file.
    if (ok && !(capsule->radius > 0.f && capsule->height > 0.f)) {
        context.Error("a capsule collider needs a positive radius and height, got radius " +
                      NumberText(capsule->radius) + " and height " + NumberText(capsule->height));
        ok = false;
    }
    return ok ? std::move(capsule) : nullptr;
}

// "collider": {"box": [x, y, z]} | {"sphere": r} | {"capsule": {"radius", "height", "direction"}},
// with optional "center", "isTrigger" and "enabled".
void ReadColliderSection(GameObject& object, const Json& section, LoadContext& context) {
    // On a JSON object count() gives 0 or 1 per key, so the sum is the number of shapes named:
    // {"box": ..., "sphere": ...} gives 2 and is refused. A section that is not an object gives 0
    // and is refused here as well, before it is indexed below.
    const int kinds = static_cast<int>(section.count("box") + section.count("sphere") + section.count("capsule"));
    if (kinds != 1) {
        context.Error("a collider needs exactly one of \"box\", \"sphere\" or \"capsule\"");
        return;
    }
    std::unique_ptr<Collider> collider;
    if (section.contains("box")) collider = ReadBox(section["box"], context);
    if (section.contains("sphere")) collider = ReadSphere(section["sphere"], context);
    if (section.contains("capsule")) collider = ReadCapsule(section["capsule"], context);
    // Kept apart from the collider's fields because it is applied through SetEnabled at the end; a
    // section without the key gives an enabled collider.
    bool enabled = true;
    bool ok = collider != nullptr;
    // The remaining keys are read even when the shape has failed, so that their errors show up in
    // the same load. The collider may therefore be null in here, which is why its uses are
    // guarded.
    for (auto it = section.begin(); it != section.end(); ++it) {
        const std::string& key = it.key();
        if (key == "box" || key == "sphere" || key == "capsule") continue;
        FieldScope field(context, key);
        // The codecs' results are not looked at; a key has failed if the error count grew while it
        // was read. That also covers the unknown-key branch.
        const size_t before = context.errors().size();
        if (key == "center") {
            Vector3 center;
            FieldCodec<Vector3>::Read(center, *it, context);
            if (collider) collider->center = center;
        } else if (key == "isTrigger" || key == "enabled") {
            bool flag = false;
            FieldCodec<bool>::Read(flag, *it, context);
            if (key == "enabled")
                enabled = flag;
            else if (collider)
                collider->isTrigger = flag;
        } else {
            context.Error("unknown key of the collider section (it has box, sphere, capsule, center, isTrigger, enabled)");
        }
        ok = ok && context.errors().size() == before;
    }
    if (!ok) return;
    // The collider is fully set up, enabled state included, before the object takes ownership of
    // it. A non-null collider is certain here, since ok started from that test.
    collider->SetEnabled(enabled);
    object.AddComponent(std::move(collider));
}

// "rigidbody": the Rigidbody component's fields, {"mass": 2, "isKinematic": true, ...}.
void ReadRigidbodySection(GameObject& object, const Json& section, LoadContext& context) {
    const TypeInfo* type = TypeRegistry::Find("Rigidbody");
    // Without the registered type there is no field list to read by, so the section is passed over
    // without a message.
    if (!type) return;
    auto body = std::make_unique<Rigidbody>();
    const size_t before = context.errors().size();
    // Fields missing from the section keep the defaults of Rigidbody, so an empty section gives a
    // dynamic body of mass 1.
    TypeRegistry::ReadFields(*type, static_cast<Component*>(body.get()), section, context);
    if (context.errors().size() != before) return;
    // The registered "mass" field has no Above(0), unlike the collider sizes, so this is where
    // zero, negative and NaN masses are turned away.
    if (!(body->mass > 0.f)) {
        FieldScope field(context, "mass");
        context.Error("a rigidbody needs a positive mass, got " + NumberText(body->mass));
        return;
    }
    object.AddComponent(std::move(body));
}

// "<prefix><object name>": a reading of the first component of type T on an object of that name.
template <class T, class Read>
void RegisterProbe(const char* prefix, Read read) {
    // The lookup runs anew at each reading, so a probe may be registered before any world exists
    // and follows World::current when that changes. No world, or no component T on an object of
    // that name, gives nullopt rather than a default, which keeps "not found" apart from false or
    // 0. When several objects share the name, the first one found answers.
    Probes::RegisterPrefix(prefix, [read](std::string_view name) -> std::optional<ProbeValue> {
        if (!World::current) return std::nullopt;
        for (T* component : World::current->FindObjectsOfType<T>(true))
            if (component->gameObject().name() == name) return ProbeValue(read(*component));
        return std::nullopt;
    });
}

// Each reader returns its own type, bool or number, and RegisterProbe wraps it in a ProbeValue.
// "bodySpeed." is the length of the velocity, so it tells nothing of direction: (3, 0, 4) reads as
// 5.
void RegisterProbes() {
    RegisterProbe<CharacterController>("grounded.", [](CharacterController& c) { return c.isGrounded(); });
    RegisterProbe<Rigidbody>("sleeping.", [](Rigidbody& body) { return body.IsSleeping(); });
    RegisterProbe<Rigidbody>("kinematic.", [](Rigidbody& body) { return body.isKinematic; });
    RegisterProbe<Rigidbody>("bodySpeed.", [](Rigidbody& body) { return body.velocity().magnitude(); });
    RegisterProbe<HingeJoint>("hingeAngle.", [](HingeJoint& hinge) { return hinge.angle(); });
    RegisterProbe<VehicleController>("vehicleSpeed.", [](VehicleController& v) { return v.CurrentSpeed(); });
}

}  // namespace

// The strings are the names under which the registry knows types, values and fields, so renaming a
// C++ member leaves them unchanged. Above(0) is used where zero makes no sense, such as a radius,
// and Min(0) where zero is a valid setting, such as drag.
void RegisterPhysicsModule() {
    TypeRegistry::Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                                {"Acceleration", ForceMode::Acceleration},
                                                {"Impulse", ForceMode::Impulse},
                                                {"VelocityChange", ForceMode::VelocityChange}});
    TypeRegistry::Enum<CollisionDetectionMode>("CollisionDetectionMode",
                                               {{"Discrete", CollisionDetectionMode::Discrete},
                                                {"Continuous", CollisionDetectionMode::Continuous},
                                                {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
                                                {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}});
    TypeRegistry::Enum<QueryTriggerInteraction>("QueryTriggerInteraction",
                                                {{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                                 {"Ignore", QueryTriggerInteraction::Ignore},
                                                 {"Collide", QueryTriggerInteraction::Collide}});

    // Holds what the collider types share; those below take over isTrigger and center through
    // Base<Collider>().
    TypeRegistry::Component<Collider>("Collider").Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    TypeRegistry::Component<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size).Above(0);
    TypeRegistry::Component<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("radius", &SphereCollider::radius).Above(0);
    // The range 0 to 2 of direction matches the axis indices ReadDirection produces, so the bounds
    // include both ends.
    TypeRegistry::Component<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius).Above(0)
        .Field("height", &CapsuleCollider::height).Above(0)
        .Field("direction", &CapsuleCollider::direction).Min(0).Max(2);
    // Also based on Collider, but the "collider" section cannot create one: that reader knows only
    // box, sphere and capsule.
    TypeRegistry::Component<CharacterController>("CharacterController")
        .Base<Collider>()
        .Field("height", &CharacterController::height).Above(0)
        .Field("radius", &CharacterController::radius).Above(0)
        .Field("stepOffset", &CharacterController::stepOffset).Min(0)
        .Field("slopeLimit", &CharacterController::slopeLimit).Min(0).Max(180)
        .Field("skinWidth", &CharacterController::skinWidth).Min(0);
    TypeRegistry::Component<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag).Min(0)
        .Field("angularDrag", &Rigidbody::angularDrag).Min(0)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Field("followTransformMotion", &Rigidbody::followTransformMotion);
    // Joint is abstract and never created itself; it is registered so that both joint types can
    // share these three fields through Base<Joint>().
    TypeRegistry::Component<Joint>("Joint")
        .Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("enableCollision", &Joint::enableCollision);
    // The bounds hold for each limit by itself, in degrees from the rest pose; how lowerLimit and
    // upperLimit relate is not expressed here.
    TypeRegistry::Component<HingeJoint>("HingeJoint")
        .Base<Joint>()
        .Field("axis", &HingeJoint::axis)
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("lowerLimit", &HingeJoint::lowerLimit).Min(-180).Max(180)
        .Field("upperLimit", &HingeJoint::upperLimit).Min(-180).Max(180);
    TypeRegistry::Component<ConeTwistJoint>("ConeTwistJoint")
        .Base<Joint>()
        .Field("twistAxis", &ConeTwistJoint::twistAxis)
        .Field("swingAxis", &ConeTwistJoint::swingAxis)
        .Field("swingSpan1", &ConeTwistJoint::swingSpan1).Min(0).Max(180)
        .Field("swingSpan2", &ConeTwistJoint::swingSpan2).Min(0).Max(180)
        .Field("twistSpan", &ConeTwistJoint::twistSpan).Min(0).Max(180);
    // Forces and speeds may be zero, which allows a vehicle without, say, a motor or a handbrake,
    // while the wheel radius and the spring's length and stiffness must be greater than zero.
    TypeRegistry::Component<VehicleController>("VehicleController")
        .Field("frontLeft", &VehicleController::frontLeft)
        .Field("frontRight", &VehicleController::frontRight)
        .Field("rearLeft", &VehicleController::rearLeft)
        .Field("rearRight", &VehicleController::rearRight)
        .Field("frontLeftWheel", &VehicleController::frontLeftWheel)
        .Field("frontRightWheel", &VehicleController::frontRightWheel)
        .Field("rearLeftWheel", &VehicleController::rearLeftWheel)
        .Field("rearRightWheel", &VehicleController::rearRightWheel)
        .Field("wheelRadius", &VehicleController::wheelRadius).Above(0)
        .Field("suspensionRestLength", &VehicleController::suspensionRestLength).Above(0)
        .Field("suspensionStiffness", &VehicleController::suspensionStiffness).Above(0)
        .Field("suspensionDamping", &VehicleController::suspensionDamping).Min(0)
        .Field("maxMotorForce", &VehicleController::maxMotorForce).Min(0)
        .Field("maxBrake", &VehicleController::maxBrake).Min(0)
        .Field("maxHandbrake", &VehicleController::maxHandbrake).Min(0)
        .Field("maxSteerAngle", &VehicleController::maxSteerAngle).Min(0).Max(60)
        .Field("topSpeed", &VehicleController::topSpeed).Min(0)
        .Field("reverseSpeed", &VehicleController::reverseSpeed).Min(0)
        .Field("frictionSlip", &VehicleController::frictionSlip).Above(0)
        .Field("rollInfluence", &VehicleController::rollInfluence).Min(0).Max(1);

    RegisterProbes();
    // The key given here is the section name in a scene file; the reader receives the object being
    // loaded and the JSON under that key.
    SceneSectionRegistry::Register("collider", ReadColliderSection);
    SceneSectionRegistry::Register("rigidbody", ReadRigidbodySection);
    // Scene files name layers; the names come from the project's table.
    PhysicsLayers::Project();
}

}  // namespace engine
