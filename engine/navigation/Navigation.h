#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSubsystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavPath.h"
#include "engine/navigation/NavQuery.h"

namespace engine {

class GameObject;
class NavmeshCut;
class OffMeshLink;
class Scene;

// The navigation of one World: the baked mesh of each loaded scene, the cuts switching its areas and the
// links following their objects. Paths are planned on the active scene's mesh, so an agent that
// survives scene loads walks on whichever map is current.
//
// A scene's mesh is content/nav/<scene file>.nav.json, loaded the first time it is needed and checked
// against the scene file; a missing, malformed or stale file is logged once (naming the file) and every
// path on that scene fails.
//
// A cut closes its baked area while it is on and its object stands as it stood in the bake: a door
// swung or slid open has taken its leaf out of the doorway, so the doorway is open whatever its cut
// says (the leaf itself is left to the character controller's collisions).
class Navigation final : public WorldSubsystem {
public:
    static Navigation& Get();   // of World::current, created on first use
    static Navigation* Find();  // nullptr while no world or no navigation exists

    // The mesh of the active scene (nullptr when it has none); cuts and links are brought up to date first.
    NavMesh* ActiveMesh();
    NavQuery* ActiveQuery();
    // The error that keeps the active scene without a mesh ("" when it has one).
    std::string ActiveError();
    // Installs a mesh for `scene`, replacing whatever it had (tests, tools, a host that loaded it itself).
    NavMesh& SetMesh(Scene& scene, std::unique_ptr<NavMesh> mesh);
    // Loads `navPath` for `scene`, checked against `scenePath`; false with the error (also logged).
    bool LoadMesh(Scene& scene, const std::string& navPath, const std::string& scenePath, std::string* error = nullptr);

    // The object of a link of the active mesh (the ladder), nullptr when it was not found.
    GameObject* LinkObject(int link);

    // A path on the active mesh; failed, with the reason, when there is none.
    NavPath FindPath(Vector3 start, Vector3 end);

    // Cuts register while they are on; the areas follow at the start of the next frame (or query).
    void AddCut(NavmeshCut& cut);
    void RemoveCut(NavmeshCut& cut);
    // Counts the changes of open areas and links on the active mesh: agents re-plan when it moves.
    unsigned version() const { return version_; }

    void FrameStart() override;
    void EndOfFrame() override;

private:
    struct LinkBinding {
        Ref<GameObject> object;
        Ref<OffMeshLink> component;
    };
    struct Entry {
        Scene* scene = nullptr;
        std::string sceneName;
        std::unique_ptr<NavMesh> mesh;
        std::unique_ptr<NavQuery> query;
        std::string error;
        std::vector<LinkBinding> links;
        bool bound = false;
    };
    Entry* EntryFor(Scene& scene);
    Entry* ActiveEntry();
    void Bind(Entry& entry);
    void Refresh(Entry& entry);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<NavmeshCut*> cuts_;
    unsigned version_ = 0;
};

}  // namespace engine
