// navbake: builds content/nav/<scene>.nav.json for scene files, or checks that the baked files are fresh.
//
//   navbake [--settings FILE] [--out DIR] SCENE.json...   bake the given scenes
//   navbake --all                                         bake the scenes listed in content/nav/settings.json
//   navbake --check [--all | SCENE.json...]               report stale or missing bakes (exit 1)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshFile.h"
#include "engine/navigation/bake/NavBaker.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/SceneFiles.h"

using namespace engine;

namespace {

// Returns 2, which main hands on as the exit code, so a wrong command line can be told from the 1
// of a failed bake or a stale mesh.
int Usage() {
    std::fprintf(stderr,
                 "usage: navbake [--settings FILE] [--out DIR] [--check] (--all | SCENE.json...)\n"
                 "  bakes each scene's navigation mesh into DIR/<scene>.nav.json (DIR: content/nav)\n"
                 "  --check only reports bakes that are missing or stale, and fails if any is\n");
    return 2;
}

// Without --out the path comes from NavMeshFile. With it only the stem of the scene path is kept:
// outDir "build" and "content/scenes/hall.json" give "build/hall.nav.json".
std::string OutputPath(const std::string& outDir, const std::string& scenePath) {
    if (outDir.empty()) return NavMeshFile::PathForScene(scenePath);
    return outDir + "/" + std::filesystem::path(scenePath).stem().string() + ".nav.json";
}

}  // namespace

int main(int argc, char** argv) {
    std::string settingsPath = NavMeshFile::SettingsPath();
    std::string outDir;
    bool all = false, check = false;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last fails the i + 1 test, falls through to the
        // "--" branch and ends in Usage instead of being taken for a scene.
        if (arg == "--settings" && i + 1 < argc) settingsPath = argv[++i];
        else if (arg == "--out" && i + 1 < argc) outDir = argv[++i];
        else if (arg == "--all") all = true;
        else if (arg == "--check") check = true;
        else if (arg == "--help" || arg == "-h" || arg.starts_with("--")) return Usage();
        else scenes.push_back(arg);
    }
    NavSettings settings;
    std::string error;
    if (!NavMeshFile::ReadSettings(settingsPath, settings, error)) {
        std::fprintf(stderr, "navbake: %s\n", error.c_str());
        return 1;
    }
    // Names are resolved before the main loop starts, so one unknown name ends the run with
    // nothing baked. The paths found are added after any scenes given on the command line.
    if (all)
        for (const std::string& name : settings.scenes) {
            const std::string path = SceneFiles::FindScene(name);
            if (path.empty()) {
                std::fprintf(stderr, "navbake: scene '%s' of %s has no file in content/scenes\n", name.c_str(),
                             ContentFolder::Display(settingsPath).c_str());
                return 1;
            }
            scenes.push_back(path);
        }
    // An empty list is a valid result for --all and exits with 0; without --all it means that no
    // scene was given.
    if (scenes.empty()) {
        if (all) {
            std::printf("navbake: %s lists no scenes\n", ContentFolder::Display(settingsPath).c_str());
            return 0;
        }
        return Usage();
    }
    int failures = 0;
    for (const std::string& scene : scenes) {
        const std::string navPath = OutputPath(outDir, scene);
        if (check) {
            // The scene and settings paths go in along with the baked file because freshness is
            // judged against them. A result that is not ok counts as a failure, and the loop goes
            // on so that one run lists them all.
            const NavMeshLoad load = NavMeshFile::Load(navPath, scene, settingsPath);
            if (load.ok()) {
                std::printf("fresh %s\n", ContentFolder::Display(navPath).c_str());
            } else {
                std::printf("%s\n", load.error.c_str());
                ++failures;
            }
            continue;
        }
        NavBakeResult result;
        if (!NavBaker::BakeFile(scene, navPath, settings, result)) {
            std::fprintf(stderr, "navbake: %s\n", result.error.c_str());
            ++failures;
            continue;
        }
        std::printf("baked %s -> %s: %zu polygons, %zu cut areas, %zu links in %.3f s\n",
                    ContentFolder::Display(scene).c_str(), ContentFolder::Display(navPath).c_str(),
                    result.data.polygons.size(), result.data.areas.size(), result.data.links.size(), result.seconds);
        // Skipped problems are printed for information only; they don't raise failures, so such a
        // bake still exits with 0.
        for (const std::string& problem : result.data.problems) std::printf("  skipped: %s\n", problem.c_str());
    }
    return failures ? 1 : 0;
}
