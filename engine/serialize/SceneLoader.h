#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/serialize/LoadContext.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

struct LoadOptions {
    // Build, bind and check everything, then destroy it again without any Awake: what tools/validate does.
    bool validateOnly = false;
};

struct LoadResult {
    bool ok = false;
    // Each names the file, the object id and the field: "scenes/Menu.json: object 'door', field 'Door.x': ...".
    std::vector<std::string> errors;
    // The objects made, in file order (a prefab's root first); empty after a failure or a validation.
    std::vector<GameObject*> objects;

    explicit operator bool() const { return ok; }
    GameObject* root() const { return objects.empty() ? nullptr : objects.front(); }
};

// Builds scene files and prefabs into the world.
//
// A file is {"objects": [...]} (plus an optional "name" and "_comment" keys). Each object has an "id"
// unique in its file and optionally "name" (default: the id), "parent" (an id of the same file),
// "active", "tag", "layer" (a name), "position", "euler", "scale" (local, [x, y, z]), "components"
// ([{"type": "Door", "enabled": true, <fields by name>}]), and sections ("shape", "collider",
// "rigidbody" and whatever modules register), each handed to the module that registered it.
//
// A prefab is a file of content/prefabs/ with exactly one root object. An object {"id": "door1",
// "prefab": "Door", ...} places an instance: its keys override the prefab root's (components merge
// with the root's first component of the same type, field by field; sections are replaced), and
// "overrides": {"hinge": {...}} does the same for the prefab's object "hinge". The instance's objects
// get ids "door1" (the root) and "door1.hinge"; references inside the prefab stay inside the instance.
//
// Loading is two phases: every object is created, then every reference ("@id", "@id/Type") is bound.
// Awake/OnEnable wait until the whole file is built and bound, then run in file order. A file with any
// error leaves nothing behind: everything made so far is destroyed before any Awake, and the result
// lists every error found.
class SceneLoader {
public:
    // A scene file is a map's objects as text; a few hundred kilobytes today.
    static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;

    // Called for an object's section after its components exist; reports problems through the context
    // (the field is the section's name). Handlers add components and set their fields, nothing more:
    // a failed load destroys the objects before they ever wake, so no side effect may live elsewhere.
    using SectionHandler = std::function<void(GameObject& object, const nlohmann::json& section, LoadContext& context)>;

    // Sections run in the order they were registered. Registering again replaces the handler.
    static void RegisterSection(std::string name, SectionHandler handler);
    static void UnregisterSection(const std::string& name);
    // Names an object may carry as sections: shape, collider, rigidbody and every registered one. A
    // known section without a handler is checked to be an object and kept on a SceneSections component.
    static bool IsSection(const std::string& name);
    static std::vector<std::string> SectionNames();

    // A scene file, built into `scene`.
    static LoadResult LoadFile(const std::string& path, Scene& scene, const LoadOptions& options = {});
    static LoadResult LoadDocument(const nlohmann::json& document, const std::string& file, Scene& scene,
                                   const LoadOptions& options = {});
    // A new instance of content/prefabs/<prefab>.json under `parent` (in its scene), or at the root of
    // the active scene. Its objects are awake when this returns; Start comes before their first Update.
    static LoadResult InstantiatePrefab(const std::string& prefab, Transform* parent = nullptr,
                                        const LoadOptions& options = {});
};

// Instantiates a prefab; nullptr on failure, with every error logged.
GameObject* Instantiate(const std::string& prefab, Transform* parent = nullptr);

}  // namespace engine
