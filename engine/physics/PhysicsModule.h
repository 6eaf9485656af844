#pragma once

namespace engine {

// Registers the physics component types (BoxCollider, SphereCollider, CapsuleCollider,
// CharacterController, Rigidbody, HingeJoint, ConeTwistJoint) and their enums, the "collider" and "rigidbody"
// scene sections, and names the project's layers from content/tables/layers.json so scene files can use them,
// and the scenario probes "grounded.<object>" (its CharacterController stands on something),
// "sleeping.<object>", "kinematic.<object>" and "bodySpeed.<object>" (of its Rigidbody) and
// "hingeAngle.<object>" (of its HingeJoint). Listed in MORLATCH_REGISTRATIONS; safe to call more than once.
void RegisterPhysicsModule();

}  // namespace engine
