// What the enemy costs per frame on enemy_test, chasing and patrolling.
//
// His cost per frame is measured inside his own code (his Update with the agent's movement and
// re-planning through the controller, his think every 0.2 s with its rays and the door checks, the
// catch hold). Each case is also played again from the same seed with him parked, and the difference
// of the whole frames (which adds his animation and his body's bones) is printed for comparison. The
// think alone is timed too, called on its own at the state the chase left him in.
//
//   build/release/bench/enemy/bench_enemy_frame [frames]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/host/HeadlessHost.h"
#include "engine/core/CostMeter.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/enemy/ZovSceneController.h"
#include "src/player/PlayerController.h"

using namespace engine;

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Frames {
    std::vector<double> ms;
    double Average() const {
        double sum = 0.0;
        for (double v : ms) sum += v;
        return ms.empty() ? 0.0 : sum / static_cast<double>(ms.size());
    }
    double Worst() const { return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()); }
    double Percentile(double p) const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))];
    }
    double Median() const { return Percentile(0.5); }
    size_t WorstFrame() const { return static_cast<size_t>(std::max_element(ms.begin(), ms.end()) - ms.begin()); }
};

// The player somewhere the enemy sees him but cannot reach him in time: kept 7 m ahead of the enemy
// on the open yard, so the chase never ends in a catch.
void KeepPlayerAhead(ZovBehaviour& zov) {
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    const Vector3 at = zov.position();
    const float z = at.z < -6.f ? at.z + 7.f : at.z - 7.f;
    player->transform().SetPosition(Vector3(at.x, 0.65f, std::clamp(z, -11.f, 1.f)));
    Physics::SyncTransforms();
}

struct Case {
    const char* name;
    bool chase;
};

// Plays `frames` frames of one case; with `enemy` false the enemy is parked at the start. `own` gets
// the time spent in the enemy's own code each frame (his update with the agent, the controller and
// re-planning, his thinks with their rays, his catch hold), measured inside it.
Frames Play(const Case& c, bool enemy, int frames, double* thinkAverage, double* thinkWorst, Frames* own = nullptr) {
    HeadlessOptions options;
    options.seed = 5;
    HeadlessHost host(options);
    if (!host.LoadScene("enemy_test")) {
        std::fprintf(stderr, "enemy_test did not load\n");
        std::exit(2);
    }
    host.Step(2);
    ZovSceneController::instance->StartZovInNewScene();
    ZovBehaviour& zov = *ZovBehaviour::instance;
    if (c.chase) {
        // In the lit yard, facing north toward the player.
        zov.Teleport(Vector3(2.f, 0.05f, -10.f));
        zov.transform().SetRotation(Quaternion::Euler(0.f, 0.f, 0.f));
    }
    host.Step(30);
    if (!enemy) zov.Park();
    Frames result;
    result.ms.reserve(static_cast<size_t>(frames));
    CostMeter::enabled = own != nullptr;
    for (int i = 0; i < frames; ++i) {
        if (c.chase && enemy) KeepPlayerAhead(zov);
        ZovBehaviour::costMs = 0.0;
        const Clock::time_point start = Clock::now();
        host.Step(1);
        result.ms.push_back(Ms(Clock::now() - start));
        if (own) own->ms.push_back(ZovBehaviour::costMs);
    }
    CostMeter::enabled = false;
    if (enemy && thinkAverage && thinkWorst) {
        Frames thinks;
        for (int i = 0; i < 2000; ++i) {
            const Clock::time_point start = Clock::now();
            zov.IA();
            thinks.ms.push_back(Ms(Clock::now() - start));
        }
        *thinkAverage = thinks.Average();
        *thinkWorst = thinks.Worst();
    }
    const std::string state = std::string(ZovStateNames().NameOf(zov.state()));
    if (enemy) std::printf("  %-10s the enemy ended in %s\n", c.name, state.c_str());
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(120, std::atoi(argv[1])) : 3600;
    Log::SetMinimumLevel(LogLevel::Error);
    const Case cases[] = {{"patrolling", false}, {"chasing", true}};
    std::printf("enemy cost per frame on enemy_test, %d frames at 60 Hz (budget %.1f ms)\n", frames, kBudgetMs);
    for (const Case& c : cases) {
        double thinkAverage = 0.0, thinkWorst = 0.0;
        Frames own;
        const Frames with = Play(c, true, frames, &thinkAverage, &thinkWorst, &own);
        const Frames without = Play(c, false, frames, nullptr, nullptr);
        const double average = own.Average();
        const double worst = own.Worst();
        std::printf("  %-10s his own code: average %.4f ms (%.5f of the budget), worst %.4f ms (%.5f) at frame %zu, "
                    "99th percentile %.4f ms; think alone %.4f ms, worst %.4f ms\n",
                    c.name, average, average / kBudgetMs, worst, worst / kBudgetMs, own.WorstFrame(),
                    own.Percentile(0.99), thinkAverage, thinkWorst);
        std::printf("  %-10s whole frame with him minus without (his animation and body too): average %.4f ms, "
                    "99th percentile %.4f ms with him, %.4f ms without\n",
                    c.name, std::max(0.0, with.Average() - without.Average()), with.Percentile(0.99),
                    without.Percentile(0.99));
        std::printf("  %-10s goal average <= 0.05 ms: %s, worst <= 1 ms: %s\n", c.name, average <= 0.05 ? "met" : "MISSED",
                    worst <= 1.0 ? "met" : "MISSED");
    }
    return 0;
}
