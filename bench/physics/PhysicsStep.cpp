// What physics costs a frame on a map of the game's size: a 60 x 60 m floor walled in, 300 static
// boxes (furniture, walls, crates) and 30 dynamic bodies; one fixed step, a batch of view rays and a
// character controller's move.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {
using namespace engine;

constexpr float kMapSize = 60.f;
constexpr int kStaticBoxes = 300;
constexpr int kDynamicBodies = 30;

class Map {
public:
    Map() {
        RegisterPhysicsModule();
        world_ = std::make_unique<World>();
        Random::InitState(1234);
        Static({0.f, -0.5f, 0.f}, {kMapSize, 1.f, kMapSize});
        const float half = kMapSize * 0.5f;
        Static({0.f, 1.5f, half}, {kMapSize, 3.f, 0.3f});
        Static({0.f, 1.5f, -half}, {kMapSize, 3.f, 0.3f});
        Static({half, 1.5f, 0.f}, {0.3f, 3.f, kMapSize});
        Static({-half, 1.5f, 0.f}, {0.3f, 3.f, kMapSize});
        for (int i = 0; i < kStaticBoxes; ++i) {
            const Vector3 size(Random::Range(0.3f, 4.f), Random::Range(0.3f, 2.5f), Random::Range(0.3f, 4.f));
            const Vector3 at(Random::Range(-half + 2.f, half - 2.f), size.y * 0.5f, Random::Range(-half + 2.f, half - 2.f));
            Static(at, size).transform().SetEulerAngles({0.f, Random::Range(0.f, 90.f), 0.f});
        }
        for (int i = 0; i < kDynamicBodies; ++i) {
            GameObject& object = GameObject::Create("body");
            object.transform().SetPosition(
                {Random::Range(-half + 3.f, half - 3.f), Random::Range(3.f, 6.f), Random::Range(-half + 3.f, half - 3.f)});
            if (i % 2 == 0) {
                object.AddComponent<BoxCollider>().size = Vector3(0.4f, 0.4f, 0.4f);
            } else {
                object.AddComponent<SphereCollider>().radius = 0.2f;
            }
            bodies_.push_back(&object.AddComponent<Rigidbody>());
        }
        GameObject& player = GameObject::Create("player");
        player.transform().SetPosition({0.f, 0.f, 0.f});
        controller_ = &player.AddComponent<CharacterController>();
        controller_->height = 1.2f;
        controller_->radius = 0.3f;
        controller_->center = {0.f, 0.6f, 0.f};
        world_->Step(Time::fixedDeltaTime);
    }

    void Step() { world_->Step(Time::fixedDeltaTime); }
    // Throws every body up again so that the step keeps simulating moving bodies.
    void Stir() {
        for (Rigidbody* body : bodies_)
            body->SetVelocity({Random::Range(-2.f, 2.f), Random::Range(3.f, 6.f), Random::Range(-2.f, 2.f)});
    }
    int Sleeping() const {
        int n = 0;
        for (Rigidbody* body : bodies_) n += body->IsSleeping();
        return n;
    }
    CharacterController& controller() { return *controller_; }

private:
    BoxCollider& Static(Vector3 position, Vector3 size) {
        GameObject& object = GameObject::Create("static");
        object.transform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }

    std::unique_ptr<World> world_;
    std::vector<Rigidbody*> bodies_;
    CharacterController* controller_ = nullptr;
};

// One fixed step (the world's frame at the fixed rate: sync, simulate, write back, callbacks) with the
// 30 bodies in motion: thrown up again every 50 steps.
void BM_PhysicsStepMoving(benchmark::State& state) {
    Map map;
    int steps = 0;
    for (auto _ : state) {
        if (steps++ % 50 == 0) {
            state.PauseTiming();
            map.Stir();
            state.ResumeTiming();
        }
        map.Step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepMoving)->Unit(benchmark::kMicrosecond);

// The same map once every body has come to rest (the common case between throws).
void BM_PhysicsStepSettled(benchmark::State& state) {
    Map map;
    for (int i = 0; i < 1500 && map.Sleeping() < kDynamicBodies; ++i) map.Step();
    state.counters["sleeping"] = map.Sleeping();
    for (auto _ : state) map.Step();
}
BENCHMARK(BM_PhysicsStepSettled)->Unit(benchmark::kMicrosecond);

// 100 view-length rays in random directions from eye height, as interaction, sight and door checks do.
void BM_Raycast100(benchmark::State& state) {
    Map map;
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 100; ++i)
        rays.emplace_back(Vector3(Random::Range(-25.f, 25.f), 1.5f, Random::Range(-25.f, 25.f)), Random::onUnitSphere());
    for (auto _ : state) {
        int hits = 0;
        for (const auto& [origin, direction] : rays) hits += Physics::Raycast(origin, direction, 10.f);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Raycast100)->Unit(benchmark::kMicrosecond);

// The player's move each frame: walking in a circle through the furniture with the game's fall speed.
void BM_ControllerMove(benchmark::State& state) {
    Map map;
    float angle = 0.f;
    for (auto _ : state) {
        angle += 0.05f;
        const Vector3 velocity(4.f * std::cos(angle), -9.8f, 4.f * std::sin(angle));
        benchmark::DoNotOptimize(map.controller().Move(velocity * Time::fixedDeltaTime));
    }
}
BENCHMARK(BM_ControllerMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
