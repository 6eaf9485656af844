/*
 * Turns drags or mouse movement into a desired yaw and pitch, then eases the view toward them each
 * frame while the body takes the yaw at once. DoOrbit changes only the desired angles and
 * LateUpdate applies them; both do nothing while canLook is false. Hiding places, the kart and the
 * enemy's catch clear that flag before posing the rig themselves. Code that gives the view back
 * must also set the desired angles from the new pose, or the next LateUpdate swings back to the
 * old direction.
 */
#include "src/player/SimpleSmoothMouseLook.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "src/core/GameEvents.h"
#include "src/core/GameState.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/player/HiddingPlaceBehaviour.h"
#include "src/player/PlayerController.h"

using namespace engine;

void SimpleSmoothMouseLook::Awake() {
    // The newest rig wins: the older object is destroyed before the pointer moves on to this one.
    if (instance && instance != this) Object::Destroy(instance->gameObject());
    Object::DontDestroyOnLoad(gameObject());
    instance = this;
}

void SimpleSmoothMouseLook::OnDestroy() {
    // The check matters when a replaced rig is destroyed after its successor took over: it must
    // not clear the successor's pointer.
    if (instance == this) instance = nullptr;
}

void SimpleSmoothMouseLook::Start() {
    Application::SetTargetFrameRate(60);
    mCam = GetComponentInChildren<Camera>(true);
    UpdateSensibility();
}

Transform& SimpleSmoothMouseLook::viewTransform() const { return camTransform ? *camTransform : transform(); }

void SimpleSmoothMouseLook::UpdateSensibility() {
    // A missing game state or a non-finite setting leaves the current value, 15 by default.
    if (GameState::current && std::isfinite(GameState::current->sensibility))
        sensivityValue = GameState::current->sensibility;
}

void SimpleSmoothMouseLook::DoOrbit(Vector2 delta, bool /*pc*/) {
    if (!canLook) return;
    // At the default 15 this is 15 / 60 = 0.25 degrees per unit, so a drag of 100 units turns 25
    // degrees.
    const float degreesPerUnit = sensivityValue * kDragFrameTime;
    const float yaw = desiredX + delta.x * degreesPerUnit;
    const float pitch = desiredY + (invertY ? delta.y : -delta.y) * degreesPerUnit;
    // Checked before storing, because each drag adds to the last angle and one NaN would stay in
    // it for good.
    if (!std::isfinite(yaw) || !std::isfinite(pitch)) return;
    desiredX = yaw;
    desiredY = Mathf::Clamp(pitch, -kPitchLimit, kPitchLimit);
}

void SimpleSmoothMouseLook::LateUpdate() {
    if (!canLook) return;
    const PlayerController* pc = PlayerController::instance;
    // Mouse axes are read only for desktop input. An axis value of 1 becomes 25 units, or 6.25
    // degrees at the default sensitivity.
    if (pc && !pc->mobileInput)
        DoOrbit({Input::GetAxis("Mouse X") * kMouseAxisScale, Input::GetAxis("Mouse Y") * kMouseAxisScale},
                true);
    Transform& view = viewTransform();
    // The factor is a share of the remaining turn: at 60 frames a second it is 20 / 60, a third
    // per frame.
    view.SetRotation(Quaternion::Slerp(view.rotation(), Quaternion::Euler(desiredY, desiredX, 0.f),
                                       Time::deltaTime * kSmoothing));
    if (player) player->SetRotation(Quaternion::Euler(0.f, desiredX, 0.f));
}

void SimpleSmoothMouseLook::Initialize() {
    const PlayerController* pc = PlayerController::instance;
    if (pc && pc->eyes) {
        transform().SetPosition(pc->eyes->position());
        transform().SetForward(pc->eyes->forward());
    }
    if (player) desiredX = player->eulerAngles().y;
    // Set directly, without easing, so the view starts out facing the body's way.
    viewTransform().SetRotation(Quaternion::Euler(desiredY, desiredX, 0.f));
}

void SimpleSmoothMouseLook::OnStartOrbit(const PointerEventData& /*data*/) {
    draging = true;
    if (GameState::current && GameState::current->tutorialEnabled && !lookTutorialDone) {
        // Set before the delayed call, so further drags during the delay do not raise the event
        // again.
        lookTutorialDone = true;
        Invoke(&SimpleSmoothMouseLook::OnLookAroundOnTutorial, kTutorialLookDelay);
    }
}

void SimpleSmoothMouseLook::OnLookAroundOnTutorial() {
    GameEvents::lookedAround.Raise();  // the tutorial's first step ends here
}

void SimpleSmoothMouseLook::OnFinishOrbit(Vector2 /*delta*/) { draging = false; }

void SimpleSmoothMouseLook::OnEnterHiddingPlace(HiddingPlaceBehaviour* place) {
    // Cleared even when the place or its camera position is missing; the view then stays where it
    // was, locked.
    canLook = false;
    if (!place || !place->camPosition) return;
    transform().SetPosition(place->camPosition->position());
    transform().SetForward(place->camPosition->forward());
}

void SimpleSmoothMouseLook::OnExitHiddingPlace(HiddingPlaceBehaviour* place) {
    // The body moves first, so that eyes attached to it are read at their new position below.
    if (place && place->enemiePositionToDiscover && player)
        player->SetPosition(place->enemiePositionToDiscover->position());
    const PlayerController* pc = PlayerController::instance;
    if (pc && pc->eyes) transform().SetPosition(pc->eyes->position());
    // Keeps the heading the rig had in the hiding place but levels the pitch.
    desiredX = transform().eulerAngles().y;
    desiredY = 0.f;
    canLook = true;
}

float SimpleSmoothMouseLook::SignedAngle(float degrees) {
    // Examples: 350 gives 170, then -10; 90 gives -90, then 90; exactly 180 gives 0 and stays 180.
    const float shifted = degrees - 180.f;
    return shifted > 0.f ? shifted - 180.f : shifted + 180.f;
}

void SimpleSmoothMouseLook::OnEndAnimationAction(Transform& t) {
    transform().SetPosition(t.position());
    transform().SetForward(t.forward());
    const Vector3 euler = transform().eulerAngles();
    desiredX = SignedAngle(euler.y);
    // The sign matters for pitch: a raw 350 would be clamped to 88 on the next drag, while -10 is
    // kept.
    desiredY = SignedAngle(euler.x);
    Object::DontDestroyOnLoad(gameObject());
}

void SimpleSmoothMouseLook::StartCamera() { canLook = true; }

void SimpleSmoothMouseLook::StartKart(Transform& kart, Transform& playerPosition, Transform& camPosition) {
    canLook = false;
    if (player) {
        player->SetParent(&kart, true);
        if (Collider* body = player->gameObject().GetComponent<Collider>()) body->SetEnabled(false);
        player->SetPosition(playerPosition.position() + Vector3::up());
        // Zeroed after parenting, so the body faces along the kart and not along the world axes.
        player->SetLocalEulerAngles(Vector3::zero());
    }
    transform().SetParent(&camPosition, false);
    transform().SetLocalPosition(Vector3::zero());
    transform().SetLocalEulerAngles(Vector3::zero());
    viewTransform().SetLocalRotation(Quaternion::identity());
}

void SimpleSmoothMouseLook::LeaveKart(Transform& kart, Transform& playerPosition) {
    canLook = true;
    if (PlayerController* pc = PlayerController::instance) pc->onCar = false;
    if (player) {
        player->SetParent(nullptr, true);
        player->SetPosition(playerPosition.position() + Vector3::up());
        // The collider comes back on only after the body has left the seat.
        if (Collider* body = player->gameObject().GetComponent<Collider>()) body->SetEnabled(true);
        Object::DontDestroyOnLoad(player->gameObject());
    }
    transform().SetParent(nullptr, true);
    Object::DontDestroyOnLoad(gameObject());
    const PlayerController* pc = PlayerController::instance;
    if (pc && pc->eyes) transform().SetPosition(pc->eyes->position());
    Vector3 ahead = kart.forward();
    // Flattened so a kart on a slope does not tilt the rig. If it points almost straight up or
    // down, no usable heading is left and the rig keeps its own.
    ahead.y = 0.f;
    if (ahead.sqrMagnitude() > 1e-6f) transform().SetForward(ahead.normalized());
    desiredX = transform().eulerAngles().y;
    desiredY = 0.f;
    viewTransform().SetRotation(Quaternion::Euler(desiredY, desiredX, 0.f));
}

void SimpleSmoothMouseLook::LookZov() {
    canLook = false;
    const ZovBehaviour* zov = ZovBehaviour::instance;
    if (!zov || !zov->eyesTrans) return;
    transform().LookAt(zov->eyesTrans->position());
    Transform& view = viewTransform();
    // Clears any leftover turn of the child view so it looks exactly along the rig. When the view
    // is the rig itself, this is skipped, as it would undo the LookAt.
    if (&view != &transform()) view.SetLocalRotation(Quaternion::identity());
    if (player) player->SetRotation(Quaternion::Euler(0.f, transform().eulerAngles().y, 0.f));
}
