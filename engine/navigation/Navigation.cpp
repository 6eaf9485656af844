/*
 * Keeps a cached entry for each scene that has been asked about, holding its mesh, the query built
 * over it, the load error and the objects bound to its links. Queries on the active scene go
 * through EntryFor, which loads on first use, and then Refresh, which copies the state of cuts and
 * link objects into the mesh before it is handed out. Refresh binds links once per installed mesh,
 * then compares and writes only differences, so version_ moves only on a real change. EndOfFrame
 * discards entries of scenes that are no longer loaded.
 */
#include "engine/navigation/Navigation.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshFile.h"
#include "engine/navigation/NavmeshCut.h"
#include "engine/navigation/OffMeshLink.h"

namespace engine {

Navigation& Navigation::Get() { return World::current->Subsystem<Navigation>(); }

Navigation* Navigation::Find() { return World::current ? World::current->FindSubsystem<Navigation>() : nullptr; }

// An entry is stored even when loading fails, so the file is not read again, nor the error logged
// again, at each query. Entries sit behind unique_ptr, so a returned pointer stays good while the
// vector grows.
Navigation::Entry* Navigation::EntryFor(Scene& scene) {
    for (const auto& e : entries_)
        if (e->scene == &scene) return e.get();
    auto entry = std::make_unique<Entry>();
    entry->scene = &scene;
    entry->sceneName = scene.name();
    if (scene.path().empty()) {
        entry->error = "scene '" + scene.name() + "' has no file, so no navigation mesh";
    } else {
        NavMeshLoad load = NavMeshFile::Load(NavMeshFile::PathForScene(scene.path()), scene.path());
        if (load.ok()) {
            entry->mesh = std::move(load.mesh);
            entry->query = std::make_unique<NavQuery>(*entry->mesh);
        } else {
            entry->error = load.error;
            Log::Error(load.error);
        }
    }
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

Navigation::Entry* Navigation::ActiveEntry() {
    Scene* scene = World::current ? World::current->activeScene() : nullptr;
    return scene ? EntryFor(*scene) : nullptr;
}

NavMesh& Navigation::SetMesh(Scene& scene, std::unique_ptr<NavMesh> mesh) {
    Entry* entry = nullptr;
    for (const auto& e : entries_)
        if (e->scene == &scene) entry = e.get();
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->scene = &scene;
        entry->sceneName = scene.name();
    }
    // The query was built over the old mesh, so it goes first, and the new one can only be made
    // once the new mesh is in place.
    entry->query.reset();
    entry->mesh = std::move(mesh);
    entry->query = std::make_unique<NavQuery>(*entry->mesh);
    entry->error.clear();
    entry->links.clear();
    // Sends the next Refresh through Bind again: the link indices of the old mesh mean nothing on
    // the new one.
    entry->bound = false;
    ++version_;
    return *entry->mesh;
}

bool Navigation::LoadMesh(Scene& scene, const std::string& navPath, const std::string& scenePath, std::string* error) {
    NavMeshLoad load = NavMeshFile::Load(navPath, scenePath);
    if (!load.ok()) {
        Log::Error(load.error);
        if (error) *error = load.error;
        // When the scene has no entry yet, this first tries the scene's own default file. Whatever
        // that gives is dropped below, so the error of the file asked for is the one that stays.
        Entry* entry = EntryFor(scene);
        entry->query.reset();
        entry->mesh.reset();
        entry->error = load.error;
        return false;
    }
    SetMesh(scene, std::move(load.mesh));
    return true;
}

// Finds the scene object behind each baked link. A matching name beats any distance, and among
// equals the nearest wins; without the name, only an object within 0.01 of the baked position
// counts. For a link "ladder", an unnamed match at 0.005 gives way to a "ladder" 4 units off. The
// search runs once per mesh, so an object that appears later is not picked up.
void Navigation::Bind(Entry& entry) {
    entry.bound = true;
    entry.links.assign(static_cast<size_t>(entry.mesh->linkCount()), LinkBinding{});
    for (int i = 0; i < entry.mesh->linkCount(); ++i) {
        const NavLinkData& link = entry.mesh->link(i).data;
        GameObject* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        bool bestNamed = false;
        for (const auto& object : World::current->objects()) {
            if (!object || object->scene() != entry.scene) continue;
            const bool named = object->name() == link.name;
            const float d = Vector3::Distance(object->transform().position(), link.objectPosition);
            if (!named && d > 0.01f) continue;
            if ((named && !bestNamed) || (named == bestNamed && d < bestDistance)) {
                best = object.get();
                bestDistance = d;
                bestNamed = named;
            }
        }
        if (best) entry.links[static_cast<size_t>(i)] = LinkBinding{best, best->GetComponent<OffMeshLink>()};
    }
}

void Navigation::Refresh(Entry& entry) {
    if (!entry.mesh) return;
    if (!entry.bound) Bind(entry);
    NavMesh& mesh = *entry.mesh;
    // Rebuilt from nothing on each call, so an area whose cut was removed or moved opens again by
    // itself. One closing cut is enough when several share an area.
    bool closed[NavMesh::kMaxAreas] = {};
    for (NavmeshCut* cut : cuts_) {
        if (!cut->isActiveAndEnabled() || cut->gameObject().scene() != entry.scene) continue;
        const int area = cut->AreaOn(mesh);
        if (area > 0 && cut->IsAtBakedPose(mesh)) closed[area] = true;
    }
    bool changed = false;
    // Area 0 is the plain ground and is never switched. Enabled equal to closed means the mesh is
    // out of step: an enabled area (true) with a closing cut (true) must be disabled.
    for (int area = 1; area < NavMesh::kMaxAreas; ++area)
        if (mesh.IsAreaEnabled(area) == closed[area]) {
            mesh.SetAreaEnabled(area, !closed[area]);
            changed = true;
        }
    for (size_t i = 0; i < entry.links.size(); ++i) {
        const LinkBinding& binding = entry.links[i];
        if (!binding.object) continue;  // the bake's word stands when the object cannot be found
        // A link without an OffMeshLink component, such as a ladder volume's, follows its object's
        // active state alone.
        const bool open = binding.object->activeInHierarchy() && (!binding.component || binding.component->enabled());
        if (mesh.link(static_cast<int>(i)).enabled != open) {
            mesh.SetLinkEnabled(static_cast<int>(i), open);
            changed = true;
        }
    }
    if (changed) ++version_;
}

void Navigation::FrameStart() {
    Scene* scene = World::current ? World::current->activeScene() : nullptr;
    if (!scene) return;
    for (const auto& e : entries_)
        if (e->scene == scene) Refresh(*e);  // only a mesh already in use: loading waits for a query
}

NavMesh* Navigation::ActiveMesh() {
    Entry* entry = ActiveEntry();
    if (!entry || !entry->mesh) return nullptr;
    Refresh(*entry);
    return entry->mesh.get();
}

NavQuery* Navigation::ActiveQuery() {
    Entry* entry = ActiveEntry();
    if (!entry || !entry->mesh) return nullptr;
    Refresh(*entry);
    return entry->query.get();
}

std::string Navigation::ActiveError() {
    Entry* entry = ActiveEntry();
    if (!entry) return "no scene is active";
    return entry->error;
}

NavPath Navigation::FindPath(Vector3 start, Vector3 end) {
    NavQuery* query = ActiveQuery();
    if (!query) {
        NavPath failed;
        failed.requestedStart = start;
        failed.requestedEnd = end;
        failed.error = ActiveError();
        return failed;
    }
    return query->FindPath(start, end);
}

// Does not refresh: until the mesh has been bound by a Refresh the list is empty and the answer is
// nullptr.
GameObject* Navigation::LinkObject(int link) {
    Entry* entry = ActiveEntry();
    if (!entry || link < 0 || static_cast<size_t>(link) >= entry->links.size()) return nullptr;
    return entry->links[static_cast<size_t>(link)].object.get();
}

void Navigation::AddCut(NavmeshCut& cut) {
    if (std::find(cuts_.begin(), cuts_.end(), &cut) == cuts_.end()) cuts_.push_back(&cut);
}

void Navigation::RemoveCut(NavmeshCut& cut) { cuts_.erase(std::remove(cuts_.begin(), cuts_.end(), &cut), cuts_.end()); }

// The stored scene pointers are only compared here, not followed, since the scene behind one may
// already be gone. Mesh and query pointers handed out for such a scene end with its entry.
void Navigation::EndOfFrame() {
    const std::vector<Scene*> loaded = World::current->scenes();
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const std::unique_ptr<Entry>& e) {
                                      return std::find(loaded.begin(), loaded.end(), e->scene) == loaded.end();
                                  }),
                   entries_.end());
}

}  // namespace engine
