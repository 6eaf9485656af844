// What the neighbourhood costs: loading it, a frame of its logic and physics with the enemy chasing the
// player and patrolling, and a rendered frame with the GL backend at the default quality from a few of
// the player's views. Every figure is printed with its goal and their ratio (under 1 meets the goal).
//
//   build/release/bench/maps/bench_maps_barrio [load] [frame] [render] [--loads N] [--frames N]
//                                              [--render-frames N] [--screenshots DIR]
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/maps/bench_maps_barrio render
//
// With no section named, all three run; the render section needs a display (it says so and goes on
// without one).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/host/HeadlessHost.h"
#include "bench/common/BenchGLWindow.h"
#include "engine/core/CostMeter.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"
#include "engine/serialize/SceneFiles.h"
#include "engine/serialize/SceneLoader.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/enemy/ZovSceneController.h"
#include "src/player/PlayerController.h"

using namespace engine;

namespace {

constexpr const char* kScene = "BARRIO";
constexpr double kLoadGoalMs = 100.0;
constexpr double kFrameGoalMs = 0.02 * 1000.0 / 60.0;  // 2 % of a 60 Hz frame
constexpr double kRenderGoalMs = 8.0;

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Samples {
    std::vector<double> ms;
    void Add(double v) { ms.push_back(v); }
    double Average() const {
        double sum = 0.0;
        for (double v : ms) sum += v;
        return ms.empty() ? 0.0 : sum / static_cast<double>(ms.size());
    }
    double Percentile(double p) const {
        if (ms.empty()) return 0.0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))];
    }
    double Median() const { return Percentile(0.5); }
    double Worst() const { return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()); }
};

void Figure(const std::string& name, double value, double goal) {
    std::printf("%s: %.3f ms (goal %.4g ms, ratio %.3f)\n", name.c_str(), value, goal, value / goal);
}

void Detail(const std::string& name, const Samples& s) {
    std::printf("  %-34s average %8.3f  median %8.3f  worst %8.3f ms\n", name.c_str(), s.Average(), s.Median(),
                s.Worst());
}

// --- Loading --------------------------------------------------------------------------------------

// The scene loader the serialize module installs, split in two so the file's parse and the building
// of its objects (prefab expansion, components, references, Awake and OnEnable) are timed apart.
struct LoaderClock {
    Clock::time_point begin, parsed, built;
} loaderClock;

bool TimedSceneLoad(const std::string& path, Scene& scene, std::vector<std::string>& errors) {
    loaderClock.begin = Clock::now();
    nlohmann::json document;
    std::string error;
    if (!JsonFile::Read(path, document, error, SceneLoader::kMaxFileBytes)) {
        errors.push_back(ContentFolder::Display(path) + ": " + error);
        return false;
    }
    loaderClock.parsed = Clock::now();
    LoadResult result = SceneLoader::LoadDocument(document, ContentFolder::Display(path), scene);
    loaderClock.built = Clock::now();
    errors = std::move(result.errors);
    return result.ok;
}

void BenchLoad(int loads) {
    HeadlessOptions options;
    options.seed = 3;
    HeadlessHost host(options);
    SceneManager::SetLoader({&SceneFiles::ReadBuildList, &SceneFiles::FindScene, &TimedSceneLoad});
    Samples unload, parse, build, listeners, physics, navigation, total, firstFrame;
    int navPolygons = 0;
    for (int i = 0; i < loads; ++i) {
        const Clock::time_point start = Clock::now();
        if (!SceneManager::LoadSceneNow(kScene)) {
            std::fprintf(stderr, "%s did not load\n", kScene);
            std::exit(2);
        }
        const Clock::time_point loaded = Clock::now();
        PhysicsWorld::Get().SyncTransforms();  // every collider and body made in the simulation
        const Clock::time_point synced = Clock::now();
        NavMesh* mesh = Navigation::Get().ActiveMesh();  // the baked mesh read, checked and bound
        const Clock::time_point navigable = Clock::now();
        if (!mesh) {
            std::fprintf(stderr, "%s has no navigation: %s\n", kScene, Navigation::Get().ActiveError().c_str());
            std::exit(2);
        }
        navPolygons = mesh->polygonCount();
        host.Step(1);  // Start for every object and the first physics step
        firstFrame.Add(Ms(Clock::now() - navigable));

        unload.Add(Ms(loaderClock.begin - start));
        parse.Add(Ms(loaderClock.parsed - loaderClock.begin));
        build.Add(Ms(loaderClock.built - loaderClock.parsed));
        listeners.Add(Ms(loaded - loaderClock.built));
        physics.Add(Ms(synced - loaded));
        navigation.Add(Ms(navigable - synced));
        total.Add(Ms(navigable - loaderClock.begin));
    }
    SceneManager::SetLoader({&SceneFiles::ReadBuildList, &SceneFiles::FindScene, &SceneFiles::Load});

    size_t objects = 0;
    if (Scene* scene = SceneManager::GetActiveScene())
        for (GameObject* root : scene->GetRootGameObjects()) objects += root->GetComponentsInChildren<Transform>(true).size();
    std::printf("== %s scene load, %d loads (%zu objects, %d navigation polygons) ==\n", kScene, loads, objects,
                navPolygons);
    Figure("load average", total.Average(), kLoadGoalMs);
    Figure("load median", total.Median(), kLoadGoalMs);
    Figure("load worst", total.Worst(), kLoadGoalMs);
    Detail("parse (JSON)", parse);
    Detail("build (prefabs, objects, Awake)", build);
    Detail("scene-loaded listeners (game)", listeners);
    Detail("physics (colliders into Bullet)", physics);
    Detail("navigation (mesh file)", navigation);
    Detail("not in the load: unload before", unload);
    Detail("not in the load: first frame", firstFrame);
}

// --- Logic and physics per frame --------------------------------------------------------------------

// The yard's open lane west of the house, where the player is kept 7 m ahead of the enemy: in his
// sight, never in his reach. When he passes the lane's middle the player appears on his other side.
constexpr float kLaneX = -3.5f, kLaneMiddle = -2.f, kLaneSouth = -8.5f, kLaneNorth = 4.f, kAhead = 7.f;

void KeepPlayerAhead(ZovBehaviour& zov) {
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    const Vector3 at = zov.position();
    const float z = at.z < kLaneMiddle ? at.z + kAhead : at.z - kAhead;
    player->transform().SetPosition(Vector3(kLaneX, 0.65f, std::clamp(z, kLaneSouth, kLaneNorth)));
    Physics::SyncTransforms();
}

// The map in a fresh headless game with this seed; a map that does not load ends the benchmark.
std::unique_ptr<HeadlessHost> OpenMap(uint64_t seed) {
    HeadlessOptions options;
    options.seed = seed;
    auto host = std::make_unique<HeadlessHost>(options);
    if (!host->LoadScene(kScene)) {
        std::fprintf(stderr, "%s did not load\n", kScene);
        std::exit(2);
    }
    return host;
}

void PlayCase(const char* name, bool chase, int frames) {
    std::unique_ptr<HeadlessHost> opened = OpenMap(5);
    HeadlessHost& host = *opened;
    host.Step(2);
    ZovSceneController::instance->StartZovInNewScene();
    ZovBehaviour& zov = *ZovBehaviour::instance;
    if (chase) {
        zov.Teleport(Vector3(kLaneX, 0.05f, kLaneSouth + 1.f));
        zov.transform().SetRotation(Quaternion::Euler(0.f, 0.f, 0.f));  // facing north, up the lane
        KeepPlayerAhead(zov);
    }
    host.Step(30);
    Samples frame, enemy;
    std::map<std::string, int> states;
    CostMeter::enabled = true;
    for (int i = 0; i < frames; ++i) {
        if (chase) KeepPlayerAhead(zov);
        ZovBehaviour::costMs = 0.0;
        const Clock::time_point start = Clock::now();
        host.Step(1);
        frame.Add(Ms(Clock::now() - start));
        enemy.Add(ZovBehaviour::costMs);
        ++states[std::string(ZovStateNames().NameOf(zov.state()))];
    }
    CostMeter::enabled = false;
    Figure(std::string(name) + " frame average", frame.Average(), kFrameGoalMs);
    std::printf("  %s: median %.4f ms, 99th percentile %.4f ms, worst %.4f ms; the enemy's own code %.4f ms a frame\n",
                name, frame.Median(), frame.Percentile(0.99), frame.Worst(), enemy.Average());
    std::printf("  %s: the enemy's states over the frames:", name);
    for (const auto& [state, count] : states) std::printf(" %s %d", state.c_str(), count);
    std::printf("\n");
}

void BenchFrame(int frames) {
    std::printf("== %s logic and physics per frame (headless, %d frames at 60 Hz) ==\n", kScene, frames);
    PlayCase("chasing", true, frames);
    PlayCase("patrolling", false, frames);
}

// --- Rendered frames --------------------------------------------------------------------------------

struct View {
    const char* name;
    const char* object;  // nullptr: the player's own camera where he wakes
};

// `shots`: a folder where each view's last frame is saved as view_<n>.png ("" saves none).
void BenchRender(int frames, const std::string& shots) {
    std::printf("== %s rendered frame, 1280 x 720, GL backend ==\n", kScene);
    BenchGLWindow gl3;
    std::string why;
    if (!gl3.Open(why)) {
        std::printf("  skipped: %s\n", why.c_str());
        return;
    }
    SDL_Window* window = gl3.window();
    {
        std::unique_ptr<HeadlessHost> opened = OpenMap(1);
        HeadlessHost& host = *opened;
        Renderer& renderer = host.world().Subsystem<Renderer>();
        std::unique_ptr<RenderBackend> backend = CreateGLRenderBackend();
        RenderBackend* gl = backend.get();
        renderer.SetBackend(std::move(backend));
        renderer.SetPresentHook([window, gl] {
            gl->Finish();  // the rasteriser's work inside the frame, not only the queueing of commands
            SDL_GL_SwapWindow(window);
        });
        host.Step(3);  // shaders, meshes and glyphs made once, outside the timing
        std::printf("  quality level %s (render scale %.2f)\n", QualitySettings::current().name.c_str(),
                    QualitySettings::current().renderScale);

        Camera* own = PlayerController::instance && PlayerController::instance->childCam
                          ? PlayerController::instance->childCam->gameObject().GetComponent<Camera>()
                          : nullptr;
        if (!own) {
            std::fprintf(stderr, "the player has no camera\n");
            std::exit(2);
        }
        const View views[] = {{"bedroom, the player's start", nullptr},
                              {"bedroom corner", "view_bedroom"},
                              {"yard", "view_yard"},
                              {"street with the van", "view_street"}};
        for (const View& view : views) {
            Camera* camera = own;
            if (view.object) {
                GameObject* at = GameObject::Find(view.object);
                if (!at) {
                    std::fprintf(stderr, "%s has no object %s\n", kScene, view.object);
                    std::exit(2);
                }
                // A camera like the player's, standing at the view.
                camera = &at->AddComponent<Camera>();
                camera->fieldOfView = own->fieldOfView;
                camera->nearClipPlane = own->nearClipPlane;
                camera->farClipPlane = own->farClipPlane;
                camera->clearFlags = own->clearFlags;
                camera->backgroundColor = own->backgroundColor;
                camera->cullingMask = own->cullingMask;
                camera->depth = own->depth;
                own->SetEnabled(false);
            }
            host.Step(5);
            Samples frame;
            for (int i = 0; i < frames; ++i) {
                const Clock::time_point start = Clock::now();
                host.Step(1);
                frame.Add(Ms(Clock::now() - start));
            }
            if (!shots.empty()) {
                renderer.CaptureScreenshot(shots + "/view_" + std::to_string(&view - views) + ".png");
                host.Step(1);
            }
            Figure(std::string("frame, ") + view.name, frame.Average(), kRenderGoalMs);
            size_t opaque = 0, transparent = 0, lights = 0;
            const RenderFrame built = renderer.BuildFrame(1280, 720);
            for (const RenderFrame::Pass& pass : built.passes) {
                opaque += pass.opaque.size();
                transparent += pass.transparent.size();
                lights += pass.lights.size();
            }
            std::printf("  %s: median %.3f ms, worst %.3f ms; %zu passes drawing %zu opaque and %zu transparent meshes "
                        "of %zu, %zu lights, %zu UI vertices\n",
                        view.name, frame.Median(), frame.Worst(), built.passes.size(), opaque, transparent,
                        built.draws.size(), lights, built.ui.size());
            if (view.object) {
                camera->SetEnabled(false);
                own->SetEnabled(true);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool load = false, frame = false, render = false;
    int loads = 20, frames = 3600, renderFrames = 200;
    std::string shots;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "load") load = true;
        else if (arg == "frame") frame = true;
        else if (arg == "render") render = true;
        else if (arg == "--loads" && i + 1 < argc) loads = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--frames" && i + 1 < argc) frames = std::max(120, std::atoi(argv[++i]));
        else if (arg == "--render-frames" && i + 1 < argc) renderFrames = std::max(10, std::atoi(argv[++i]));
        else if (arg == "--screenshots" && i + 1 < argc) shots = argv[++i];
        else if (arg.rfind("--benchmark_", 0) == 0) continue;  // scripts/bench's flags for the other programs
        else {
            std::fprintf(stderr,
                         "usage: %s [load] [frame] [render] [--loads N] [--frames N] [--render-frames N] [--screenshots DIR]\n", argv[0]);
            return 2;
        }
    }
    if (!load && !frame && !render) load = frame = render = true;
    Log::SetMinimumLevel(LogLevel::Error);
    if (load) BenchLoad(loads);
    if (frame) BenchFrame(frames);
    if (render) BenchRender(renderFrames, shots);
    return 0;
}
