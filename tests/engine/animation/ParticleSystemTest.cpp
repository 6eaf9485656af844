/*
 * Checks particle emission, ageing, motion and repeatability with small systems whose numbers can
 * be worked out by hand. Most tests use a short puff that starts playing when its object is
 * activated; the others set up one system in code or in a scene and start it themselves. Results
 * are read from the live particle list. Comparisons between runs rely on the random seed and on
 * stepping the same number of frames.
 */
#include <gmock/gmock.h>

#include "AnimationFixture.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::test;

namespace {

// A one-second, non-looping puff: a burst of 5 at the start and 10 a second, living 0.5 to 1 s.
ParticleSystem& MakePuff(uint32_t seed, const std::string& name = "puff") {
    GameObject& object = GameObject::Create(name);
    // Inactive while being set up, so the system does not awake and start playing before its
    // settings are in.
    object.SetActive(false);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.looping = false;
    system.duration = 1.f;
    system.emissionRate = 10.f;
    system.bursts = {{0.f, 5}};
    system.lifetime = {0.5f, 1.f};
    system.speed = {1.f, 3.f};
    system.size = {0.1f, 0.3f};
    system.randomSeed = seed;
    system.colorOverLifetime = {{0.f, Color(1.f, 0.f, 0.f, 1.f)}, {1.f, Color(1.f, 0.f, 0.f, 0.f)}};
    system.gravity = 1.f;
    object.SetActive(true);  // plays on awake
    return system;
}

// Flattens five values a particle into one list, in the order the system holds them. Comparing two
// lists is exact, so both the values and the order must agree.
std::vector<float> Snapshot(const ParticleSystem& system) {
    std::vector<float> out;
    for (const Particle& p : system.particles()) {
        out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.lifetime, p.size});
    }
    return out;
}

using ParticleSystemTest = AnimationFixture;

TEST_F(ParticleSystemTest, EmitsBurstAndRateThenEveryParticleDiesAfterItsLifetime) {
    ParticleSystem& puff = MakePuff(7);
    EXPECT_EQ(puff.particleCount(), 5);  // the burst at the start
    // 0.4375 s at 10 a second is 4.375, so four whole particles join the burst of five. The
    // shortest lifetime is 0.5 s.
    Frames(7);  // 0.4375 s: 4 more from the rate, and none is old enough to die
    EXPECT_EQ(puff.particleCount(), 9);
    for (int frame = 7; frame < 16; ++frame) {
        Frames(1);
        // 15 is the burst of 5 plus 10 from one second of emission, the most that can have been
        // made.
        EXPECT_LE(puff.particleCount(), 15);
        for (const Particle& p : puff.particles()) {
            EXPECT_LT(p.age, p.lifetime);
            EXPECT_GE(p.lifetime, 0.5f);
            EXPECT_LE(p.lifetime, 1.f);
        }
    }
    EXPECT_FALSE(puff.isEmitting());
    // No particle lives longer than 1 s and none is made after the first second, so one more
    // second must empty the system.
    Seconds(1.f);
    EXPECT_EQ(puff.particleCount(), 0);
    EXPECT_FALSE(puff.IsAlive());
}

// Systems a and b run side by side in one world, so equal results also show that neither disturbs
// the other's random numbers.
TEST_F(ParticleSystemTest, TheSameSeedReplaysExactlyAndAnotherSeedDiffers) {
    ParticleSystem& a = MakePuff(42, "a");
    ParticleSystem& b = MakePuff(42, "b");
    ParticleSystem& c = MakePuff(43, "c");
    Seconds(0.5f);
    ASSERT_FALSE(a.particles().empty());
    EXPECT_EQ(Snapshot(a), Snapshot(b));
    EXPECT_NE(Snapshot(a), Snapshot(c));
}

// Seed 0 stands for no seed of its own, so the engine's generator has to be reset to the same
// state before each run.
TEST_F(ParticleSystemTest, WithoutASeedTheEnginesSeedMakesTheRunReplay) {
    std::vector<float> first;
    for (int run = 0; run < 2; ++run) {
        Random::InitState(1234);
        World replay;
        ParticleSystem& puff = MakePuff(0);
        // Steps the local world directly, because Frames would step the fixture's world instead.
        for (int i = 0; i < 8; ++i) replay.Step(kFrame);
        if (run == 0) {
            first = Snapshot(puff);
        } else {
            EXPECT_EQ(Snapshot(puff), first);
        }
    }
    // Two empty snapshots would also be equal, so the run must have produced particles.
    EXPECT_FALSE(first.empty());
}

TEST_F(ParticleSystemTest, GravityColourAndSizeFollowTheirSettings) {
    GameObject& object = GameObject::Create("drop");
    ParticleSystem& drop = object.AddComponent<ParticleSystem>();
    drop.playOnAwake = false;
    // With no rate and no play on awake, the one particle comes from the Emit call below.
    drop.emissionRate = 0.f;
    drop.lifetime = {2.f, 2.f};
    drop.speed = {0.f, 0.f};
    drop.size = {0.2f, 0.2f};
    drop.sizeOverLifetime = AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
    drop.colorOverLifetime = {{0.f, Color(0.f, 0.f, 1.f, 1.f)}, {1.f, Color(1.f, 0.f, 0.f, 1.f)}};
    drop.gravity = 2.f;
    // Moved before emitting, because the particle starts from the object's position at that
    // moment.
    object.transform().SetPosition({0.f, 10.f, 0.f});
    drop.Emit(1);
    drop.Simulate(1.f);  // one step of a second: v = -19.62, then moved by it
    ASSERT_EQ(drop.particleCount(), 1);
    const Particle& p = drop.particles().front();
    EXPECT_NEAR(p.velocity.y, -19.62f, 1e-4f);
    EXPECT_NEAR(p.position.y, 10.f - 19.62f, 1e-3f);
    // At age 1 of 2 s the particle is halfway through its life: the size is 0.2 times 0.5, and the
    // colour is midway from blue to red.
    EXPECT_NEAR(p.size, 0.1f, 1e-5f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, AConeSendsParticlesAlongTheObjectsForwardWithinItsAngle) {
    LoadScene(R"({"objects": [{"id": "spray", "position": [0, 1, 0], "euler": [0, 90, 0], "components": [
        {"type": "ParticleSystem", "playOnAwake": false, "shape": "Cone", "coneAngle": 20, "speed": [2, 2],
         "lifetime": [5, 5], "randomSeed": 9, "bursts": [{"time": 0, "count": 50}],
         "colorOverLifetime": [{"time": 0, "color": "#FF8000"}]}]}]})");
    ParticleSystem* spray = Find("spray").GetComponent<ParticleSystem>();
    ASSERT_NE(spray, nullptr);
    // The burst at time 0 is emitted by Play itself, so the velocities can be checked before a
    // frame is stepped.
    spray->Play();
    ASSERT_EQ(spray->particleCount(), 50);
    for (const Particle& p : spray->particles()) {
        // Yaw 90 turns forward to +X.
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::right()), 20.f + 1e-3f);
        EXPECT_NEAR(p.velocity.magnitude(), 2.f, 1e-4f);
        // The green part of the colour is hexadecimal 80, which is 128 of 255.
        EXPECT_NEAR(p.color.g, 128.f / 255.f, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndDeactivatingClears) {
    ParticleSystem& puff = MakePuff(3);
    // Looping keeps the puff emitting, so it is Stop that ends the emission and not the end of its
    // duration.
    puff.looping = true;
    Seconds(0.5f);
    puff.Stop();
    const int left = puff.particleCount();
    EXPECT_GT(left, 0);
    Frames(1);
    // After Stop a frame can only remove particles, so the count may fall but not rise.
    EXPECT_LE(puff.particleCount(), left);
    // Started again so that there is something running for the deactivation to clear.
    puff.Play();
    Seconds(0.25f);
    puff.gameObject().SetActive(false);
    EXPECT_EQ(puff.particleCount(), 0);
    EXPECT_FALSE(puff.isEmitting());
}

}  // namespace
