#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

class PlayerController;

// The head bob of the player's camera: sits on the camera object next to its Animator (the
// "camera_move" controller) and feeds it the forward input as "Speed". The walk animation's
// footfalls call PlayStepSound, which has the player sound a step for the surface under him at the
// pace he walks. "animation" off holds the camera still (attacked, hidden, driving). One per run,
// with the look rig it belongs to.
class CameraMoveAnimation : public engine::Component {
public:
    static inline CameraMoveAnimation* instance = nullptr;

    engine::Ref<engine::Animator> anim;
    engine::Ref<PlayerController> pController;  // scene data; the player is reached through its instance
    float animSpeedByJoystick = 1.f;            // scene data, kept for the designers
    float lastJoystickX = 0.f;
    float lastJoystickY = 0.f;
    float lastAsignedAnimationSpeed = 0.f;
    float lastSpeed = 0.f;  // |forward input| of the last frame: the volume of the next footstep

    void Awake() override;
    void OnDestroy() override;

    void SetSpeedForAnimator(float s);
    // 0 holds the camera still, anything else lets it bob.
    void SetAnimationState(int state);
    void SetHiddenTrigger();
    void PlayStepSound();

    // The head bob of the run, when there is one (a map without it walks silently).
    static void SetSpeed(float s);
    static void SetState(int state);
};
