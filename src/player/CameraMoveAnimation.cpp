/*
 * Passes the walking input to the camera's Animator and keeps its size for the next footstep. The
 * static setters forward to the instance registered in Awake and do nothing when there is none.
 */
#include "src/player/CameraMoveAnimation.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "src/player/PlayerController.h"

using namespace engine;

void CameraMoveAnimation::Awake() {
    anim = GetComponent<Animator>();
    instance = this;
}

void CameraMoveAnimation::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CameraMoveAnimation::SetSpeedForAnimator(float s) {
    if (!std::isfinite(s)) s = 0.f;
    // The Animator gets the signed value, but the step volume uses its size: walking back at -0.8
    // sounds like 0.8.
    lastSpeed = std::fabs(s);
    if (anim) anim->SetFloat("Speed", s);
}

void CameraMoveAnimation::SetAnimationState(int state) {
    if (anim) anim->SetBool("animation", state != 0);
}

void CameraMoveAnimation::SetHiddenTrigger() {}

void CameraMoveAnimation::PlayStepSound() {
    if (PlayerController::instance) PlayerController::instance->PlayStepSoundBySurface(lastSpeed);
}

void CameraMoveAnimation::SetSpeed(float s) {
    if (instance) instance->SetSpeedForAnimator(s);
}

void CameraMoveAnimation::SetState(int state) {
    if (instance) instance->SetAnimationState(state);
}
