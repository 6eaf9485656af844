#pragma once

namespace engine {

// Registers Animator, Animation, Timeline and ParticleSystem with their fields, records and enums, so
// scene files can hold them. Listed in MORLATCH_REGISTRATIONS.
void RegisterAnimationTypes();

}  // namespace engine
