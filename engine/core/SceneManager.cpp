/*
 * Swaps the world's scenes for one new scene, either at once or at the end of the frame. Both ways
 * meet in Perform, which resolves the target to a build entry, unloads the old scenes, runs the
 * reset hooks, creates and activates the new scene, has the loader fill it and then tells the
 * listeners. The loader and hooks are process-wide, while the pending request, build list and
 * listeners belong to the SceneManager of the current world, so a world must exist before a load
 * is asked for.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
SceneManager::Loader& InstalledLoader() {
    static SceneManager::Loader loader;
    return loader;
}
std::vector<void (*)()>& LoadResetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}
}  // namespace

void SceneManager::SetLoader(Loader loader) { InstalledLoader() = std::move(loader); }
bool SceneManager::hasLoader() { return static_cast<bool>(InstalledLoader().load); }

void SceneManager::AddLoadResetHook(void (*hook)()) {
    auto& hooks = LoadResetHooks();
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

// Dereferences World::current, so callers that may run without a world, such as failedLoads, test
// it first.
SceneManager& SceneManager::Get() { return World::current->Subsystem<SceneManager>(); }

void SceneManager::LoadScene(int buildIndex) { Get().Request(Target{buildIndex, {}}); }
void SceneManager::LoadScene(const std::string& name) { Get().Request(Target{-1, name}); }
bool SceneManager::LoadSceneNow(int buildIndex) { return Get().Perform(Target{buildIndex, {}}); }
bool SceneManager::LoadSceneNow(const std::string& name) { return Get().Perform(Target{-1, name}); }

Scene* SceneManager::GetActiveScene() { return World::current ? World::current->activeScene() : nullptr; }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(buildList().size()); }

const std::vector<SceneBuildEntry>& SceneManager::buildList() {
    SceneManager& self = Get();
    self.EnsureBuildList();
    return self.buildList_;
}

// Drops only the cached entries; the next buildList or Resolve reads them again. A reference
// handed out by buildList sees the emptied list.
void SceneManager::ReloadBuildList() {
    SceneManager& self = Get();
    self.buildListRead_ = false;
    self.buildList_.clear();
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    SceneManager& self = Get();
    const int id = self.nextListenerId_++;
    self.listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    if (!World::current) return;
    auto& listeners = Get().listeners_;
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->first == id) {
            listeners.erase(it);
            return;
        }
    }
}

int SceneManager::failedLoads() { return World::current ? Get().failedLoads_ : 0; }

void SceneManager::EnsureBuildList() {
    if (buildListRead_) return;
    // Set before reading, so a list that fails to load is reported once and stays empty until
    // ReloadBuildList.
    buildListRead_ = true;
    const Loader& loader = InstalledLoader();
    if (!loader.readBuildList) return;
    std::string error;
    if (!loader.readBuildList(buildList_, error)) {
        buildList_.clear();
        Log::Error("Cannot read the scene build list: " + error);
    }
}

void SceneManager::Request(Target target) {
    // A pending target means a callback is already queued, so only the target is replaced:
    // LoadScene(1) then LoadScene(2) in one frame performs one load, of scene 2.
    const bool scheduled = pending_.has_value();
    pending_ = std::move(target);
    if (scheduled) return;
    World::current->AtEndOfFrame([this] {
        if (!pending_) return;
        const Target target = *pending_;
        // Cleared before Perform, so a LoadScene made during the load queues its own callback
        // instead of looking already scheduled.
        pending_.reset();
        Perform(target);
    });
}

bool SceneManager::Resolve(const Target& target, SceneBuildEntry& entry) {
    EnsureBuildList();
    if (target.name.empty()) {
        for (const SceneBuildEntry& candidate : buildList_) {
            if (candidate.buildIndex == target.buildIndex) {
                entry = candidate;
                return true;
            }
        }
        Log::Error("Cannot load scene " + std::to_string(target.buildIndex) + ": the build list has scenes 0 to " +
                   std::to_string(static_cast<int>(buildList_.size()) - 1));
        return false;
    }
    for (const SceneBuildEntry& candidate : buildList_) {
        if (candidate.name == target.name) {
            entry = candidate;
            return true;
        }
    }
    // Not in the build list, but the loader may still find a file of that name; such a scene gets
    // index -1.
    const Loader& loader = InstalledLoader();
    const std::string path = loader.findScene ? loader.findScene(target.name) : std::string();
    if (path.empty()) {
        Log::Error("Cannot load scene '" + target.name + "': no such scene");
        return false;
    }
    entry = SceneBuildEntry{-1, target.name, path};
    return true;
}

// Everything goes dark first, then everything goes away, so no OnDestroy sees a half-enabled scene.
void SceneManager::UnloadAll() {
    World& world = *World::current;
    std::vector<Scene*> leaving;
    for (Scene* scene : world.scenes())
        if (scene != &world.persistentScene()) leaving.push_back(scene);
    for (Scene* scene : leaving)
        for (GameObject* root : scene->GetRootGameObjects()) root->SetActive(false);
    for (Scene* scene : leaving) world.UnloadScene(*scene);
}

// Listeners may add or remove listeners, or even load another scene, while we call them.
void SceneManager::NotifyLoaded(Scene& scene) {
    // Ids are copied first: a listener added during the calls misses this scene, and a removed one
    // is not found and is skipped.
    std::vector<int> ids;
    for (const auto& [id, listener] : listeners_) ids.push_back(id);
    for (int id : ids) {
        // If a listener loaded another scene at once, this one is gone and its reference must not
        // be passed on.
        const auto scenes = World::current->scenes();
        if (std::find(scenes.begin(), scenes.end(), &scene) == scenes.end()) return;
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; });
        if (it == listeners_.end() || !it->second) continue;
        // Called through a copy, since a listener that removes itself would otherwise destroy the
        // function being run.
        auto listener = it->second;
        listener(scene);
    }
}

bool SceneManager::Perform(const Target& target) {
    const Loader& loader = InstalledLoader();
    if (!loader.load) {
        Log::Error("Cannot load scenes: no scene loader is installed (engine::RegisterAllModules installs it)");
        ++failedLoads_;
        return false;
    }
    // Resolved before anything is unloaded, so an unknown name or index leaves the current scenes
    // untouched.
    SceneBuildEntry entry;
    if (!Resolve(target, entry)) {
        ++failedLoads_;
        return false;
    }
    UnloadAll();
    for (void (*reset)() : LoadResetHooks()) reset();
    World& world = *World::current;
    Scene& scene = world.CreateScene(entry.name, entry.buildIndex, entry.path);
    world.SetActiveScene(&scene);

    std::vector<std::string> errors;
    // A failure returns before NotifyLoaded, so listeners hear only of scenes that loaded.
    if (!loader.load(entry.path, scene, errors)) {
        for (const std::string& error : errors) Log::Error(error);
        Log::Error("Scene '" + entry.name + "' failed to load");
        ++failedLoads_;
        return false;
    }
    NotifyLoaded(scene);
    return true;
}

}  // namespace engine
