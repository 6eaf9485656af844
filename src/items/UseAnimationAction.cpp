/*
 * Offers an interaction that plays one of two animations, depending on which end the player stands
 * nearer to. Interact passes the choice to Gameplay, and OnStartAnimation and OnEndAnimation
 * bracket the playback, blocking interaction in between. The camera methods serve authoring and
 * share one saved camera pose.
 */
#include "src/items/UseAnimationAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/LocalizationManager.h"
#include "src/core/Gameplay.h"
#include "src/items/InteractableItemsManager.h"
#include "src/player/PlayerController.h"

using namespace engine;

void UseAnimationAction::Initialize() {
    CopyKindTerms();
    // Only an empty parent is filled in, so a parent set in the scene survives, and running
    // Initialize again from Start changes nothing here.
    if (!forwardAnimation.parent) forwardAnimation.parent = forwardAnimation.startPoint;
    if (!reverseAnimation.parent) reverseAnimation.parent = reverseAnimation.startPoint;
    InteractableItem::Initialize();
}

// A catalogue made later in the same file than this object is there by now.
void UseAnimationAction::Start() { Initialize(); }

void UseAnimationAction::Interact() {
    Log::Info("Interact with animation action " + gameObject().name());
    if (Gameplay::instance)
        Gameplay::instance->OnDoAnimationAction(this, GetCurrentAnimation());
}

// At 2 m from the forward start and 5 m from the reverse start, forward is chosen; a tie gives
// reverse. A missing start point counts as 1e30 away, so the other end wins, and with both missing
// the result is reverse. The reference is to a member, so changes made through it persist.
AnimationActionData& UseAnimationAction::GetCurrentAnimation() {
    const Vector3 player =
        PlayerController::instance ? PlayerController::instance->transform().position() : Vector3::zero();
    const float toForward = forwardAnimation.startPoint
                                ? Vector3::Distance(player, forwardAnimation.startPoint->position())
                                : 1e30f;
    const float toReverse = reverseAnimation.startPoint
                                ? Vector3::Distance(player, reverseAnimation.startPoint->position())
                                : 1e30f;
    return toForward < toReverse ? forwardAnimation : reverseAnimation;
}

void UseAnimationAction::OnStartAnimation() {
    // Stays false until OnEndAnimation, so that call must follow for the object to become usable
    // again.
    interactionAvailable = false;
    if (Gameplay::instance) Gameplay::instance->OnStartAnimationAction(this);
    if (actionAnimationName == ActionAnimationName::WINDOW_ROPE_TRANSITION && PlayerController::instance)
        PlayerController::instance->onLadder = false;
}

void UseAnimationAction::OnEndAnimation() {
    interactionAvailable = true;
    if (Gameplay::instance) Gameplay::instance->OnEndAnimationAction(this);
}

void UseAnimationAction::OnMakeItAvailable() {
    gameObject().SetActive(true);
    interactionAvailable = true;
}

namespace {
Transform* PlayerCam() {
    GameObject* cam = GameObject::Find("PlayerCam");
    if (!cam) Log::Error("No se ha encontrado la camara PlayerCam");
    return cam ? &cam->transform() : nullptr;
}
}  // namespace

// Authoring help: puts the camera at one end of the forward animation, remembering where it was.
void UseAnimationAction::SetCameraAt(const engine::Ref<engine::Transform>& point) {
    Transform* cam = PlayerCam();
    if (!cam) return;
    // There is a single saved pose, overwritten on each call, so restoring returns to where the
    // camera was just before the latest one.
    cameraPositionTemp = cam->position();
    cameraEulerTemp = cam->eulerAngles();
    // Without a point the camera stays where it is, though its pose has still been saved.
    if (point) cam->SetPositionAndRotation(point->position(), point->rotation());
    Log::Info("Cam ready for edit animation");
}

void UseAnimationAction::SetCameraAtStart() { SetCameraAt(forwardAnimation.startPoint); }

void UseAnimationAction::SetCameraAtEnd() { SetCameraAt(forwardAnimation.endPoint); }

// Needs an earlier SetCameraAtStart or SetCameraAtEnd, which store the pose applied here.
void UseAnimationAction::SetCameraToDefaultPositionAndRotation() {
    Transform* cam = PlayerCam();
    if (!cam) return;
    cam->SetPosition(cameraPositionTemp);
    cam->SetEulerAngles(cameraEulerTemp);
    Log::Info("The Cam is now as default");
}
