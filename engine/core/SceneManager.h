#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/WorldSubsystem.h"

namespace engine {

class Scene;

// One scene of the build list (content/scenes/index.json).
struct SceneBuildEntry {
    int buildIndex = -1;
    std::string name;
    std::string path;
};

// Loads scenes by build index or name, one at a time, as the game expects:
//   1. LoadScene(...) asks for a load; it happens at the end of the frame (the last request wins);
//   2. every object of the loaded scenes, except the ones kept across loads (DontDestroyOnLoad), is
//      disabled (OnDisable), then destroyed (OnDestroy);
//   3. the modules' global settings return to their defaults (the load reset hooks), so what one
//      scene or game mode changed at run time does not leak into the next;
//   4. the new scene becomes active and its objects are created, then awoken in file order (so a
//      scene's own settings, applied as it wakes, win over the defaults);
//   5. the scene-loaded listeners run;
//   6. Start runs for the new objects at the beginning of the next frame, before their first Update.
// A scene that fails to load leaves an empty scene active and its errors in the log.
//
// Scene files are read by the serialize module, which installs itself as the loader
// (engine::RegisterSerializeModule, called by engine::RegisterAllModules).
class SceneManager final : public WorldSubsystem {
public:
    struct Loader {
        std::function<bool(std::vector<SceneBuildEntry>& list, std::string& error)> readBuildList;
        std::function<std::string(const std::string& name)> findScene;  // path of any scene file, "" if none
        std::function<bool(const std::string& path, Scene& scene, std::vector<std::string>& errors)> load;
    };
    static void SetLoader(Loader loader);
    static bool hasLoader();
    // A module's reset of global state that every scene load starts from (step 3). Installing the
    // same hook again keeps one.
    static void AddLoadResetHook(void (*hook)());

    static void LoadScene(int buildIndex);
    // A scene of the build list by name, or any scene file of content/scenes (build index -1).
    static void LoadScene(const std::string& name);
    // Loads at once (the host's first scene, tests); false when it failed.
    static bool LoadSceneNow(int buildIndex);
    static bool LoadSceneNow(const std::string& name);

    static Scene* GetActiveScene();
    static int sceneCountInBuildSettings();
    static const std::vector<SceneBuildEntry>& buildList();
    static void ReloadBuildList();  // after the content folder changed

    static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    static void RemoveSceneLoadedListener(int id);

    // Loads that failed since the world began (a missing index, a broken file).
    static int failedLoads();

private:
    struct Target {
        int buildIndex = -1;
        std::string name;  // used when not empty
    };
    static SceneManager& Get();
    void Request(Target target);
    bool Perform(const Target& target);
    bool Resolve(const Target& target, SceneBuildEntry& entry);
    void UnloadAll();
    void NotifyLoaded(Scene& scene);
    void EnsureBuildList();

    std::optional<Target> pending_;
    std::vector<SceneBuildEntry> buildList_;
    bool buildListRead_ = false;
    std::vector<std::pair<int, std::function<void(Scene&)>>> listeners_;
    int nextListenerId_ = 1;
    int failedLoads_ = 0;
};

}  // namespace engine
