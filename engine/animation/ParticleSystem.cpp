/*
 * Simulates a particle emitter on the CPU: particles are spawned from a sphere or cone, moved
 * under gravity, sized and coloured by age, and removed when their lifetime ends. Play seeds the
 * random stream and starts a cycle; Simulate then moves what is out and emits what the elapsed
 * time calls for, with Emit enforcing the particle limit. While the component is enabled it is
 * registered with the AnimationSystem, if there is one, and AdvanceAnimation passes the time on.
 */
#include "engine/animation/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 3.14159265358979f / 180.f;

}  // namespace

// splitmix64, like the engine's Random, but a stream of our own.
float ParticleSystem::NextFloat() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(static_cast<uint32_t>(z >> 32) / 4294967296.0);
}

float ParticleSystem::Between(const Vector2& range) { return range.x + (range.y - range.x) * NextFloat(); }

// Does nothing while already emitting. Bursts at time 0 go out here because Simulate counts only
// times strictly after the start of its step.
void ParticleSystem::Play() {
    if (emitting_) return;
    state_ = randomSeed != 0 ? randomSeed : Random::NextUInt();
    emitting_ = true;
    cycleTime_ = 0.f;
    emissionDebt_ = 0.f;
    for (const ParticleBurst& burst : bursts)
        if (burst.time <= 0.f) Emit(burst.count);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // Zero marks a stream not yet seeded, which lets Emit work before the first Play.
    if (state_ == 0) state_ = randomSeed != 0 ? randomSeed : Random::NextUInt();
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Vector3 direction;
    Vector3 offset;
    if (shape == ParticleShape::Sphere) {
        // A uniform direction: z in [-1, 1], an angle around.
        const float z = 2.f * NextFloat() - 1.f;
        const float around = 2.f * 3.14159265358979f * NextFloat();
        const float ring = std::sqrt(std::max(0.f, 1.f - z * z));
        direction = {ring * std::cos(around), ring * std::sin(around), z};
        offset = direction * radius;
    } else {
        // The square root turns an even random number into an even spread over the area: 0.25
        // gives half the angle, not a quarter. The angle around is shared with the offset below,
        // so particles lean away from the axis on the side where they start.
        const float spread = coneAngle * kDegToRad * std::sqrt(NextFloat());
        const float around = 2.f * 3.14159265358979f * NextFloat();
        direction = {std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around), std::cos(spread)};
        const float distance = radius * std::sqrt(NextFloat());
        offset = {distance * std::cos(around), distance * std::sin(around), 0.f};
    }
    const Transform& origin = transform();
    Particle particle;
    // The transform is read at spawn and not again, so particles already out do not follow the
    // emitter.
    particle.position = origin.TransformPoint(offset);
    particle.velocity = origin.TransformDirection(direction) * Between(speed);
    // The lower bound keeps the division by lifetime in Simulate away from zero.
    particle.lifetime = std::max(1e-3f, Between(lifetime));
    particle.startSize = Between(size);
    particle.size = particle.startSize * SizeAt(0.f);
    particle.color = ColorAt(0.f);
    particles_.push_back(particle);
}

// Expects keys in time order. With keys at 0.2 and 0.6, t = 0.5 blends 0.75 of the way to the
// second; outside the keys the nearest end colour holds.
Color ParticleSystem::ColorAt(float t) const {
    if (colorOverLifetime.empty()) return Color::white();
    if (t <= colorOverLifetime.front().time) return colorOverLifetime.front().color;
    for (size_t i = 1; i < colorOverLifetime.size(); ++i) {
        const ParticleColorKey& a = colorOverLifetime[i - 1];
        const ParticleColorKey& b = colorOverLifetime[i];
        if (t <= b.time) return Color::Lerp(a.color, b.color, b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.f);
    }
    return colorOverLifetime.back().color;
}

float ParticleSystem::SizeAt(float t) const { return sizeOverLifetime.keys.empty() ? 1.f : sizeOverLifetime.Evaluate(t); }

// Particles already out move before new ones are emitted, so a new one stays at age 0 until the
// next step. They also keep moving after emission stops.
void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.f) return;
    // Age, move and retire what is out.
    const Vector3 pull = Vector3::down() * (gravity * kGravity * seconds);
    for (Particle& particle : particles_) {
        particle.age += seconds;
        particle.velocity += pull;
        particle.position += particle.velocity * seconds;
        const float t = std::min(1.f, particle.age / particle.lifetime);
        particle.size = particle.startSize * SizeAt(t);
        particle.color = ColorAt(t);
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!emitting_) return;

    // Emission over the cycle: the rate, then bursts whose time this step passes.
    const float from = cycleTime_;
    float to = from + seconds;
    const float cycle = std::max(1e-3f, duration);
    if (!looping) to = std::min(to, cycle);
    // The fraction is carried over so that short steps still reach the rate: at 30 per second,
    // steps of 0.02 add 0.6, giving none, then one with 0.2 left.
    emissionDebt_ += emissionRate * (to - from);
    const int due = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(due);
    Emit(due);
    // A looping step may cross into later passes. With a cycle of 2 seconds, going from 1.9 to 2.1
    // covers passes 0 and 1, so a burst at 0 falls due at 2.
    const int firstPass = static_cast<int>(std::floor(from / cycle));
    const int lastPass = static_cast<int>(std::floor(to / cycle));
    for (int pass = firstPass; pass <= lastPass; ++pass)
        for (const ParticleBurst& burst : bursts) {
            const float at = static_cast<float>(pass) * cycle + burst.time;
            if (at > from && at <= to) Emit(burst.count);
        }
    cycleTime_ = looping ? std::fmod(to, cycle) : to;
    if (!looping && cycleTime_ >= cycle) emitting_ = false;
}

void ParticleSystem::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Get()) system->Add(AnimationSystem::kParticles, *this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Clears the particles too, so none are left when the component is enabled again.
    Stop(true);
    if (AnimationSystem* system = AnimationSystem::Get()) system->Remove(AnimationSystem::kParticles, *this);
}

void ParticleSystem::AdvanceAnimation() { Simulate(AnimationDeltaTime(timeMode)); }

}  // namespace engine
