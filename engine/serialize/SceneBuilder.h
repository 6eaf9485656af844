#pragma once
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/serialize/LoadContext.h"
#include "engine/serialize/SceneLoader.h"

namespace engine {

// The worker behind SceneLoader: one instance per load. It first expands the file and every prefab it
// places into a flat list of object descriptions (prefab values merged with their overrides, each value
// remembering which file wrote it), then creates the objects, then binds their references, and destroys
// everything again when anything went wrong.
class SceneBuilder {
public:
    explicit SceneBuilder(LoadContext& context) : context_(context) {}

    // A scene file's objects, ids as written.
    void ExpandScene(const nlohmann::json& document, const std::string& file);
    // A prefab on its own (Instantiate, validation): its objects keep the ids they have in the prefab.
    void ExpandPrefab(const std::string& prefab);

    // Creates into `scene` (the active scene when null), the roots under `parent` when given.
    LoadResult Build(Scene* scene, Transform* parent, const LoadOptions& options);

private:
    // Which file wrote a value, and for which object: errors and reference scopes come from here.
    struct Origin {
        std::string file;
        std::string objectId;  // as the message shows it
        std::string instance;  // the prefab instance it belongs to, "" in the scene itself
        std::string scope;     // prefix of ids written in that file
    };
    struct Sourced {
        const nlohmann::json* value = nullptr;
        const Origin* origin = nullptr;
    };
    struct ComponentSpec {
        std::string type;
        const Origin* origin = nullptr;
        Sourced enabled;
        std::vector<std::pair<std::string, Sourced>> fields;  // in the order the files list them
    };
    struct ObjectSpec {
        std::string id;  // id in the whole load
        std::string defaultName;
        const Origin* origin = nullptr;  // where the object itself was written
        std::string parent;              // id in the whole load, "" for a root
        const Origin* parentOrigin = nullptr;
        std::map<std::string, Sourced> keys;  // name, active, tag, layer, position, euler, scale
        std::vector<ComponentSpec> components;
        std::vector<std::pair<std::string, Sourced>> sections;
    };
    struct Frame {  // one file being expanded
        std::string file;
        std::string scope;
        std::string instance;
        bool prefab = false;
        std::string rootId;  // prefab: the id its root object gets
        std::string rootName;
    };

    enum class KeyMode { Plain, Instance, Override };

    // Each returns the index of the (prefab root) objectSpec it made, or -1.
    int ExpandObjects(const nlohmann::json& document, const Frame& frame);
    void ExpandObject(const nlohmann::json& entry, size_t index, const Frame& frame, int& rootIndex);
    int ExpandInstance(const nlohmann::json& entry, const std::string& id, const std::string& defaultName,
                       const Origin& origin);
    int ExpandPrefabFile(const std::string& prefab, const std::string& instanceId,
                         const std::string& rootName, const Origin* from);
    void ReadKeys(ObjectSpec& objectSpec, const nlohmann::json& entry, const Origin& origin, KeyMode mode);
    void MergeComponents(ObjectSpec& objectSpec, const nlohmann::json& list, const Origin& origin);
    bool ClaimId(const std::string& id, size_t objectSpec);
    void At(const Origin& origin);

    void CreateObjects();
    void ApplyParents(Transform* parent);
    void ApplyKeys(ObjectSpec& objectSpec, GameObject& object);
    void AddComponents(ObjectSpec& objectSpec, GameObject& object);
    void ApplySections(ObjectSpec& objectSpec, GameObject& object);
    void ApplyActive(ObjectSpec& objectSpec, GameObject& object);
    void DestroyCreated();

    LoadContext& context_;
    std::deque<Origin> origins_;  // stable addresses
    std::vector<ObjectSpec> specs_;
    std::unordered_map<std::string, size_t> ids_;  // every id of the load (roots also by their prefab id)
    std::vector<std::shared_ptr<const nlohmann::json>> documents_;
    std::vector<std::string> prefabStack_;
    std::vector<GameObject*> objects_;  // parallel to specs_
    std::vector<Ref<GameObject>> created_;
    int rootIndex_ = -1;  // a prefab expanded on its own
};

}  // namespace engine
