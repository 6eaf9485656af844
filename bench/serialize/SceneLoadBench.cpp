// What a scene load costs before physics and navigation: reading the JSON, expanding prefabs, creating
// objects and components, binding references, waking everything, then unloading it again.
//   bench_serialize_scene_load                      every scene of the build list, and synthetic scenes
//   bench_serialize_scene_load --benchmark_filter=Synthetic
//   bench_serialize_scene_load --benchmark_filter=Registration   what every program pays at start-up
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/host/ModuleRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/serialize/TypeRegistry.h"

namespace {
using namespace engine;

class BenchLink : public Component {
public:
    Ref<GameObject> next;
    Ref<BenchLink> previous;
    float weight = 1.f;
    std::vector<int> values;
};

// A chain of `count` objects, each a child of a group of 10, each referring to its neighbours.
nlohmann::json SyntheticScene(int count) {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        nlohmann::json object = {{"id", "o" + std::to_string(i)}, {"position", {i, 0, 0}}};
        if (i % 10 != 0) object["parent"] = "o" + std::to_string(i - i % 10);
        nlohmann::json link = {{"type", "BenchLink"}, {"weight", i * 0.5}, {"values", {1, 2, 3}}};
        if (i + 1 < count) link["next"] = "@o" + std::to_string(i + 1);
        if (i > 0) link["previous"] = "@o" + std::to_string(i - 1) + "/BenchLink";
        object["components"] = nlohmann::json::array({link});
        objects.push_back(object);
    }
    return {{"objects", objects}};
}

void SyntheticLoad(benchmark::State& state) {
    World world;
    const nlohmann::json document = SyntheticScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Scene& scene = world.CreateScene("synthetic", -1);
        const LoadResult result = SceneLoader::LoadDocument(document, "synthetic.json", scene);
        if (!result.ok) state.SkipWithError(result.errors.front().c_str());
        world.UnloadScene(scene);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SyntheticLoad)
    ->Name("Synthetic/objects")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

// Every module's types and fields, registered again as the programs do once at start-up.
void RegisterEveryModule(benchmark::State& state) {
    for (auto _ : state) RegisterAllModules();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(TypeRegistry::All().size()));
}
BENCHMARK(RegisterEveryModule)->Name("Registration/all_modules")->Unit(benchmark::kMicrosecond);

void BuildListScene(benchmark::State& state) {
    World world;
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!SceneManager::LoadSceneNow(index)) state.SkipWithError("the scene failed to load");
        world.Step(1.f / 60.f);  // Start for every object, as the first frame does
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int sink = Log::AddSink([](LogLevel, const std::string&) {});  // quiet: loads log their work
    RegisterAllModules();
    TypeRegistry::Component<BenchLink>("BenchLink")
        .Field("next", &BenchLink::next)
        .Field("previous", &BenchLink::previous)
        .Field("weight", &BenchLink::weight)
        .Field("values", &BenchLink::values);
    {
        World world;
        for (const SceneBuildEntry& entry : SceneManager::buildList())
            benchmark::RegisterBenchmark(
                ("BuildList/" + std::to_string(entry.buildIndex) + "_" + entry.name).c_str(), BuildListScene)
                ->Arg(entry.buildIndex)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Log::RemoveSink(sink);
    return 0;
}
