#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavSettings.h"

namespace engine {

// A solid the walkable surface is built on or around, as world-space triangles (three points each,
// wound so that their normal faces out of the solid).
struct NavObstacleInput {
    std::string objectId;
    std::vector<Vector3> triangles;
};

// The footprint of a NavmeshCut: a box in world space. It gets its own area in the bake so that the
// runtime can switch it off and on.
struct NavCutInput {
    std::string objectId;
    std::string name;         // the object's name, or its id when it has none: how the runtime finds it
    Vector3 objectPosition;   // the object's world position, which tells apart objects of one name
    Quaternion objectRotation;  // and its world rotation: a cut turned or moved away from it no longer closes its area
    Vector3 center;
    Vector3 axes[3];          // the box's half extents as world vectors (x, y, z)
};

// An off-mesh link (a ladder), its ends in world space before they are snapped to the surface.
struct NavLinkInput {
    std::string objectId;
    std::string name;
    Vector3 objectPosition;
    Vector3 start;
    Vector3 end;
    bool bidirectional = true;
    bool enabled = true;  // false when its object starts inactive: the link opens when the object activates
};

// What a scene file gives the bake: static colliders, cuts and links, with a hash of exactly the scene
// data they come from plus the settings. The runtime recomputes the hash when it loads a baked mesh, so
// a scene edited since its bake is found stale at once, while edits that cannot change the surface
// (sounds, texts, scripts on non-colliding objects) leave the bake valid.
//
// Prefab instances are expanded the way the scene loader builds them (ids "door1.hinge", instance keys
// and "overrides" over the prefab's), so prefab edits make the bakes that use them stale too.
//
// Scene data read here: objects with id, name, parent, active, layer, position, euler, scale; a
// "collider" section ({"box": [x, y, z]}, {"sphere": r} or {"capsule": {"radius", "height",
// "direction"}}, the physics module's format, with optional "center", "isTrigger", "enabled"); a
// "rigidbody" section (which makes the collider move, so it is no obstacle); and components
// "NavmeshCut" ({"center", "size", "useRotationAndScale"}), "OffMeshLink" ({"start", "end",
// "bidirectional"}) and the settings' link and ignored types.
class NavSceneInputs {
public:
    // Bumped whenever the way inputs become a mesh changes, which makes every earlier bake stale.
    static constexpr int kBakeVersion = 1;

    std::vector<NavObstacleInput> obstacles;
    std::vector<NavCutInput> cuts;
    std::vector<NavLinkInput> links;
    // Things in the scene the bake skipped, each naming the object: "object 'wall': collider box size
    // must be positive".
    std::vector<std::string> problems;
    std::string hash;  // 16 hex digits
    bool valid = false;  // false when the file is no scene at all (problems says why)

    static NavSceneInputs Extract(const nlohmann::json& scene, const NavSettings& settings);
};

}  // namespace engine
