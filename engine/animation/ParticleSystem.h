#pragma once
#include <cstdint>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTime.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// One live particle, in world space. The renderer draws each as a camera-facing square of `size` metres.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.f;       // seconds lived
    float lifetime = 1.f;  // seconds it lives
    float startSize = 0.1f;
    float size = 0.1f;     // startSize times the size-over-life curve
    Color color = Color::white();  // the colour over life at its age
};

// A burst of `count` particles at `time` seconds into each emission cycle.
struct ParticleBurst {
    float time = 0.f;
    int count = 10;
};

// A colour over a particle's life: at `time` (0 born, 1 dying) it has `color`; between keys it blends.
struct ParticleColorKey {
    float time = 0.f;
    Color color = Color::white();
};

// Where particles are born: on a sphere around the object going outward, or in a cone opening along
// the object's forward axis from a disc of the given radius.
enum class ParticleShape { Sphere, Cone };

// A small emitter for catch effects, paint splashes and dust: continuous emission and bursts over a
// cycle of `duration` seconds (repeated when looping), random lifetime, speed and size within ranges,
// colour and size over life, gravity. Particles live in world space, so they stay where they were born
// when the emitter moves.
//
// Draws come from the emitter's own stream, seeded from `randomSeed` (0: one draw of the engine's Random
// at each Play), so a seeded run replays exactly and the effects on screen never shift the game's own
// random sequence.
class ParticleSystem final : public Component, public Animated {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.f;     // seconds of one emission cycle
    float emissionRate = 10.f;  // particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    Vector2 lifetime = {1.f, 1.f};  // [min, max] seconds
    Vector2 speed = {1.f, 2.f};     // [min, max] metres per second
    Vector2 size = {0.1f, 0.1f};    // [min, max] metres
    AnimationCurve sizeOverLifetime;  // multiplier over the normalised age; no keys means 1
    std::vector<ParticleColorKey> colorOverLifetime;  // no keys means white
    float gravity = 0.f;  // multiples of 9.81 m/s² pulling down the world Y
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.f;        // metres: the sphere's, or the cone's base disc
    float coneAngle = 25.f;    // degrees from the forward axis
    uint32_t randomSeed = 0;
    AnimationTimeMode timeMode = AnimationTimeMode::GameTime;

    void Play();
    // Stops emitting; particles already out live their lives unless `clear` is set.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now (even when stopped).
    void Emit(int count);
    // Advances the simulation by `seconds` now (tests, warming up; the animation phase calls it).
    void Simulate(float seconds);

    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }  // emitting or particles out
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    void AdvanceAnimation() override;

private:
    float NextFloat();  // [0, 1)
    float Between(const Vector2& range);
    void Spawn();
    Color ColorAt(float normalizedAge) const;
    float SizeAt(float normalizedAge) const;

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0.f;
    float emissionDebt_ = 0.f;  // fractional particles owed by the rate
    uint64_t state_ = 0;
};

}  // namespace engine
