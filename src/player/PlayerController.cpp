/*
 * Runs the player's body: movement, posture, the carried item, throwing, footsteps, hiding and
 * awareness of a chase. LateUpdate reads the input, moves the CharacterController or the car, lets
 * the camera rig trail the eyes, then checks whether a chase has begun. Contacts reported by the
 * controller set the surface tag that later picks the footstep sound. The object outlives scene
 * loads, so OnFinalize packs a held item away and InitializeOnStartScene puts it back in the hand.
 * The flags canMove, isHidden, onCar and onLadder are shared switches that decide which movement
 * steps run.
 */
#include "src/player/PlayerController.h"

#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/VirtualJoystick.h"
#include "src/audio/MusicManager.h"
#include "src/core/GameEvents.h"
#include "src/core/GameState.h"
#include "src/player/ReachFloorTrigger.h"
#include "src/core/Gameplay.h"
#include "src/hud/GameUIManager.h"
#include "src/items/CurrentMap.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/ItemData.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/player/CameraMoveAnimation.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/player/HiddingPlaceBehaviour.h"
#include "src/player/PlayerInteraction.h"
#include "src/player/SimpleSmoothMouseLook.h"

using namespace engine;

namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void PlayerController::Awake() {
    // The newest player wins. OnDestroy clears instance only if it still points to the dying
    // object, so the registration below holds whether the destruction is immediate or deferred.
    if (instance && instance != this) Object::Destroy(instance->gameObject());
    Object::DontDestroyOnLoad(gameObject());
    instance = this;
    controller = GetComponent<CharacterController>();
    if (eyes) distanceBetweenEyesAndFeet = eyes->position().y - transform().position().y;
}

void PlayerController::OnDestroy() {
    // The glide's completion callback captures this, so the tween must end before the object does.
    StopItemToHand();
    if (instance == this) instance = nullptr;
}

void PlayerController::InitializeOnStartGame() {
    CameraMoveAnimation::SetState(1);
    travellingWithItemName = PuzleItemName::NONE;
}

void PlayerController::InitializeOnStartScene() {
    PlayerInteraction::instance = GetComponent<PlayerInteraction>();
    CameraMoveAnimation::SetState(1);
    if (controller) controller->SetEnabled(true);
    canMove = true;
    isHidden = false;
    carryingItem = false;
    onLadder = false;
    onCar = false;
    // A name left by OnFinalize means an item crossed the scene change. It is cleared afterwards
    // so that the same item is not handed out again at the next start.
    if (travellingWithItemName != PuzleItemName::NONE) {
        SetPuzleItemNameInHand(travellingWithItemName);
        if (GameUIManager::instance) GameUIManager::instance->CheckMunicion();
    }
    travellingWithItemName = PuzleItemName::NONE;
    // Comes after the controller is enabled, because UpdateStandUp nudges the body only when the
    // controller is active.
    UpdateStandUp(true);
}

void PlayerController::OnFinalize() {
    canMove = false;
    isHidden = false;
    // The chase check is stopped below without reaching OnFinishChasing, so the flag is cleared
    // here. Left set, it would keep CheckEnemieChasing from ever starting another chase.
    knowFollowedByEnemie = false;
    gameObject().SetActive(false);
    StopAllCoroutines();
    CancelInvoke();
    StopItemToHand();
    // A held item travels with the player, parked under the catalogue (which outlives the scene).
    PuzleItemBehaviour* item = carryingItem ? PlayerHand::Current() : nullptr;
    if (!item) return;
    travellingWithItemName = item->itemName;
    if (item->data) item->data->travellingWithPlayer = true;
    item->gameObject().SetActive(false);
    if (InteractableItemsManager::instance)
        item->transform().SetParent(&InteractableItemsManager::instance->transform(), true);
    carryingItem = false;
}

void PlayerController::SetPuzleItemNameInHand(PuzleItemName itemName) {
    InteractableItemsManager* catalogue = InteractableItemsManager::instance;
    PuzleItemBehaviour* item = catalogue ? catalogue->GetPuzleItem(itemName) : nullptr;
    if (!item) return;
    carryingItem = true;
    // Must come before OnItemArriveToHand, which finds the item through PlayerHand::Current.
    PlayerHand::Set(item, true);
    item->gameObject().SetActive(true);
    if (Rigidbody* body = item->rigidbody()) body->isKinematic = true;
    const int carrying = LayerMask::NameToLayer("CarryingItem");
    // A negative number means that the layer does not exist, and the item then keeps its own.
    if (carrying >= 0) InteractableItemsManager::SetLayer(carrying, item->transform());
    // Held close to the body, the item could otherwise collide with the player's own controller.
    if (Collider* collider = item->collider(); collider && controller)
        Physics::IgnoreCollision(*collider, *controller);
    if (item->data) {
        item->data->travellingWithPlayer = false;
        item->data->tempLocation = PuzleItemTempLocation(CurrentGameMap(), item->transform().position(),
                                                         item->transform().eulerAngles());
    }
    OnItemArriveToHand();
}

void PlayerController::ItemToHandRoutine(PuzleItemBehaviour& item) {
    // Only one glide may run, or an older tween would go on moving its item and complete into the
    // same hand.
    StopItemToHand();
    Transform& moved = item.transform();
    const Vector3 fromPosition = moved.position();
    const Quaternion fromRotation = moved.rotation();
    const Vector3 offset = item.carryingPositionOffset;
    const Quaternion turn = Quaternion::Euler(item.carryingRotationOffset);
    Ref<Transform> hand = carryingItemPosition;
    // The hand moves with the view while the item flies, so every frame aims at where it is now.
    auto glide = [&moved, hand, fromPosition, fromRotation, offset, turn](float t) {
        if (!hand) return;
        // The start pose is fixed and the end is worked out anew, so t = 0.5 lies halfway between
        // the pickup point and the hand's present place.
        moved.SetPosition(Vector3::Lerp(fromPosition, hand->TransformPoint(offset), t));
        moved.SetRotation(Quaternion::Slerp(fromRotation, hand->rotation() * turn, t));
    };
    // The tween only runs a progress value from 0 to 1, and glide turns that value into a pose.
    itemToHand_ = Tweens::To([] { return 0.f; }, glide, 1.f, kItemToHandTime)
                      .SetEase(Ease::Linear)
                      .SetTarget(moved)  // an item destroyed on the way ends the glide
                      .OnComplete([this] { OnItemArriveToHand(); });
}

void PlayerController::StopItemToHand() {
    if (itemToHand_.IsActive()) itemToHand_.Kill();
    itemToHand_ = Tween();
}

void PlayerController::OnItemArriveToHand() {
    // Reached from the tween's completion or straight from SetPuzleItemNameInHand. A glide that is
    // still playing is killed so that it cannot move the item once it is attached.
    if (itemToHand_.IsPlaying()) itemToHand_.Kill();
    PuzleItemBehaviour* item = PlayerHand::Current();
    if (!item) return;
    if (carryingItemPosition) {
        item->transform().SetParent(carryingItemPosition.get(), false);
        // These are the same offsets that glide aimed at, so the item does not jump when it
        // changes parent.
        item->transform().SetLocalPosition(item->carryingPositionOffset);
        item->transform().SetLocalEulerAngles(item->carryingRotationOffset);
    }
    if (GameUIManager::instance) GameUIManager::instance->OnTakeItem();
}

// ---------------------------------------------------------------------------------------------
// Movement

void PlayerController::LateUpdate() {
    if (canMove)
        MovementStep();
    else
        CameraMoveAnimation::SetSpeed(0.f);  // a body that may not move takes no steps
    CheckEnemieChasing();
}

VirtualJoystick* PlayerController::Joystick() {
    GameUIManager* hud = GameUIManager::instance;
    if (!hud || !hud->joystick) return nullptr;
    return hud->joystick->GetComponent<VirtualJoystick>();
}

void PlayerController::ResetJoystick() {
    if (VirtualJoystick* stick = Joystick()) stick->Reset();
}

Vector2 PlayerController::JoystickInput(Vector2 knob, float travel, float designedTravel) const {
    // A zero travel or force would make the division below meaningless, so bad measures count as
    // no input.
    if (!Finite(knob) || !(travel > 0.f) || !(joystickMaxForce > 0.f)) return {};
    if (knob.magnitude() <= kJoystickDeadZone * travel) return {};
    const float counted =
        designedTravel > 0.f ? joystickMaxForce * travel / designedTravel : joystickMaxForce;
    // The knob offset that counts as full input scales with the stick's real travel. With
    // joystickMaxForce 50, a designed travel of 100 and a real travel of 200, counted is 100, so a
    // knob offset of 50 gives 0.5. The result is not clamped: an offset of 200 gives 2, and the
    // velocity curves take it from there.
    const Vector2 input = knob / counted;
    return Finite(input) ? input : Vector2{};
}

Vector2 PlayerController::RawInput() const {
    if (!mobileInput) {
        const Vector2 axes{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
        return Finite(axes) ? axes : Vector2{};
    }
    const VirtualJoystick* stick = Joystick();
    if (!stick) return {};
    // The HUD instance needs no test here, since Joystick() can return a stick only through it.
    const float designedTravel = GameUIManager::instance->defaultJoystickSize.x * 0.5f * stick->handleRange;
    return JoystickInput(stick->knobOffset(), stick->radius(), designedTravel);
}

Vector3 PlayerController::LookForward() const {
    if (SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance) return look->viewTransform().forward();
    return transform().forward();
}

Vector3 PlayerController::LookPosition() const {
    if (SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance)
        return look->viewTransform().position();
    return mainCam ? mainCam->position() : transform().position();
}

void PlayerController::MovementStep() {
    movementSpeed = standup ? kSpeedStandup : kSpeedCrawl;
    const Vector2 raw = RawInput();
    steering_ = velocityByJoystickHorizontal.Evaluate(raw.x);
    accel_ = velocityByJoystickVertical.Evaluate(raw.y);
    const float dt = Time::deltaTime;
    // A disabled body (mid-jump, in a cut scene) is moved by whoever disabled it.
    const bool canMoveBody = controller && controller->isActiveAndEnabled();

    // The ladder branch applies no gravity, so without input the body stays at its height. It also
    // comes before the car branch and wins if both flags are set.
    if (onLadder) {
        movementSpeed = kLadderSpeed;
        Vector3 direction = transform().right() * steering_ + LookForward() * accel_;
        if (direction.magnitude() > 1.f) direction = direction.normalized();
        if (canMoveBody && Finite(direction * dt)) controller->Move(direction * kLadderSpeed * dt);
    } else if (onCar) {
        // Forward on the stick drives, back brakes (and reverses from a standstill).
        if (car && std::isfinite(steering_) && std::isfinite(accel_)) car->Move(steering_, accel_, accel_, 0.f);
    } else {
        Vector3 direction = transform().forward() * accel_ + transform().right() * steering_;
        // Keeps diagonals from being faster: strengths 1 and 1 give a length of about 1.41, which
        // is cut to 1, while a gentle 0.5 stays 0.5.
        if (direction.magnitude() > 1.f) direction = direction.normalized();
        Vector3 velocity = direction * movementSpeed;
        // Gravity is a constant downward speed that does not build up over a fall. It is set after
        // the direction is normalized, so it takes nothing from the walking speed.
        velocity.y = jumping ? velocity.y : -gravity_factor;
        if (canMoveBody && Finite(velocity * dt)) controller->Move(velocity * dt);
    }

    if (!isHidden && !onCar) FollowEyes();
    CameraMoveAnimation::SetSpeed(accel_);
}

void PlayerController::StopCar() {
    if (car) car->Move(0.f, 0.f, 0.f, 0.f);
}

Vector3 PlayerController::RigTrail() const {
    // These conditions match the ones under which MovementStep runs FollowEyes, so a trail is
    // reported only while the rig follows the eyes.
    if (!canMove || isHidden || onCar || !mainCam || !eyes) return Vector3::zero();
    return eyes->position() - mainCam->position();
}

void PlayerController::FollowEyes() {
    if (!mainCam || !eyes) return;
    const float dt = Time::deltaTime;
    if (!(dt >= 0.f) || !std::isfinite(dt)) return;
    // Makes the trailing independent of frame rate, with kCameraFollowFactor as the share of the
    // gap closed in 1/60 s. With a factor of 0.5, a frame of 1/30 s closes 1 - 0.5^2 = 0.75, the
    // same as two frames of 1/60 s.
    const float closed = 1.f - std::pow(1.f - kCameraFollowFactor, dt * 60.f);
    const Vector3 to = Vector3::Lerp(mainCam->position(), eyes->position(), closed);
    if (Finite(to)) mainCam->SetPosition(to);
}

// ---------------------------------------------------------------------------------------------
// Posture

void PlayerController::UpdateStandUp(bool set) {
    const float feet = set ? height_feet_standup : height_feet_crawl;
    const float eyesHeight = set ? height_eyes_standup : height_eyes_crawl;
    if (feetPosition) {
        Vector3 p = feetPosition->localPosition();
        p.y = feet;
        feetPosition->SetLocalPosition(p);
    }
    if (controller) {
        controller->height = set ? height_standup : height_crawl;
        controller->stepOffset = set ? kStepOffsetStandup : kStepOffsetCrawl;
    }
    if (eyes) {
        Vector3 p = eyes->localPosition();
        p.y = eyesHeight;
        eyes->SetLocalPosition(p);
    }
    // The nudge follows the resize, so the controller resolves it with the new height: up when
    // rising, down when crouching. An inactive controller is not moved.
    if (controller && controller->isActiveAndEnabled())
        controller->Move(Vector3::up() * (set ? kPostureMove : -kPostureMove));
    standup = set;
}

// Crouching needs no test, but rising needs headroom. Under a low ceiling the call changes
// nothing.
void PlayerController::SwitchStandUp() {
    if (standup)
        UpdateStandUp(false);
    else if (CanStandup())
        UpdateStandUp(true);
}

bool PlayerController::CanStandup() const {
    // Triggers are ignored so that volumes such as ladders and hiding places do not count as a
    // ceiling.
    return !Physics::Raycast(transform().position(), Vector3::up(), kCeilingTestLength, techo,
                             QueryTriggerInteraction::Ignore);
}

// ---------------------------------------------------------------------------------------------
// Throwing

Vector3 PlayerController::ThrowImpulse(Vector3 itemPosition) const {
    const PlayerInteraction* interaction = PlayerInteraction::instance;
    const Vector3 aimed = interaction ? interaction->lastHitPosition : Vector3::zero();
    // A zero lastHitPosition stands for no aimed point. The throw then heads for a spot straight
    // ahead of the view, with a fixed force.
    if (aimed == Vector3::zero()) {
        const Vector3 ahead = LookPosition() + LookForward() * kDefaultThrowDistance;
        return (ahead - itemPosition).normalized() * kDefaultThrowForce;
    }
    const float force = forceByDistance.Evaluate(Vector3::Distance(itemPosition, aimed));
    // The direction runs from the item, not from the eyes, because the item starts beside the view
    // and must still head for the aimed point.
    return (aimed - itemPosition).normalized() * force;
}

// ---------------------------------------------------------------------------------------------
// Footsteps and contacts

const char* PlayerController::StepSoundGroup(const std::string& surfaceTag) {
    if (surfaceTag == "HardSurface") return "hardSurface_step";
    if (surfaceTag == "StonesFloor") return "stones_step";
    if (surfaceTag == "Grass") return "grass_step";
    return "";
}

void PlayerController::PlayStepSoundBySurface(float speed) {
    const char* group = StepSoundGroup(lastSurfaceTag);
    // A surface without a group of its own gives neither a sound nor a noise for the enemy to
    // hear.
    if (!*group) return;
    // Scaled before both uses below, so crawling lowers the sound and the noise together.
    if (!standup) speed *= kCrawlStepFactor;
    const Vector3 at = feetPosition ? feetPosition->position() : transform().position();
    AudioManager::Get().PlaySound3DAtVector(group, at, speed);
    // A footstep is as loud for the enemy as it sounds: its volume is its noise strength.
    GameEvents::noise.Raise(at, speed, lastSurfaceTag);
}

void PlayerController::OnControllerColliderHit(const ControllerColliderHit& hit) {
    if (!hit.collider) return;
    Rigidbody* body = hit.rigidbody;
    const float feetHeight = feetPosition ? feetPosition->position().y : transform().position().y;
    // Only contacts above the feet push, so a loose body the player stands on is not shoved away.
    if (body && !body->isKinematic && hit.point.y > feetHeight) {
        // VelocityChange ignores mass, so light and heavy bodies gain the same speed from the same
        // factor.
        const Vector3 push = transform().forward().normalized();
        if (hit.collider->CompareTag("Pushable"))
            body->AddForceAtPosition(push * pushItemsFactor, hit.point, ForceMode::VelocityChange);
        else if (hit.collider->CompareTag("Zov"))
            body->AddForceAtPosition(push * pushZovFactor, hit.point, ForceMode::VelocityChange);
    }
    // The floor marker under the start room's window is the tutorial's: touching it during the
    // tutorial ends the step of getting out, once.
    if (hit.collider->GetComponent<ReachFloorTrigger>() && GameState::current && GameState::current->tutorialEnabled) {
        hit.collider->gameObject().SetActive(false);
        GameEvents::floorReached.Raise();
    }
    // Each contact with a collider replaces the tag, so the next footstep uses whatever was
    // touched last.
    lastSurfaceTag = hit.collider->tag();
}

// ---------------------------------------------------------------------------------------------
// Hiding

void PlayerController::OnEnterHiddingPlace(HiddingPlaceBehaviour* place) {
    currentHiddingPlace = place;
    isHidden = true;
    canMove = false;
    if (Gameplay::instance) Gameplay::instance->OnPlayerHide();
    CameraMoveAnimation::SetState(0);
    if (ZovBehaviour* zov = ZovBehaviour::instance) {
        // Asked before the controller is disabled and the look component moves to the hiding
        // place, so the answer belongs to the moment of entering. An unseen entry also clears a
        // sighting left from an earlier hide.
        if (zov->PlayerInFOV() && zov->canSeePlayer)
            zov->OnSawPlayerHidding();
        else
            zov->sawPlayerHiding = false;
    }
    if (controller) controller->SetEnabled(false);
    if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->OnEnterHiddingPlace(place);
    // Drops a push still held on the stick, so it does not carry over into movement when canMove
    // returns.
    ResetJoystick();
}

void PlayerController::OnExitHiddingPlace(HiddingPlaceBehaviour* place) {
    // As on entering, the look component's handler runs while the controller is still disabled, so
    // the controller cannot oppose a change of the body's position.
    if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->OnExitHiddingPlace(place);
    isHidden = false;
    canMove = true;
    if (controller) controller->SetEnabled(true);
    if (ZovBehaviour::instance) ZovBehaviour::instance->sawPlayerHiding = false;
    if (Gameplay::instance) Gameplay::instance->OnPlayerUnHide();
    CameraMoveAnimation::SetState(1);
    ResetJoystick();
}

// ---------------------------------------------------------------------------------------------
// Chase awareness

bool PlayerController::EnemieInFOV() const {
    const ZovBehaviour* zov = ZovBehaviour::instance;
    if (!zov || zov->ghost || !zov->eyesTrans) return false;
    const Transform& view = eyes ? *eyes : transform();
    // The limit is measured to either side of the view axis, so the cone is twice as wide. The
    // angle ignores distance and walls, which is why callers also ask for canSeePlayer.
    return Vector3::Angle(view.forward(), zov->eyesTrans->position() - view.position()) <= kEnemyFieldOfView;
}

void PlayerController::CheckEnemieChasing() {
    const ZovBehaviour* zov = ZovBehaviour::instance;
    // knowFollowedByEnemie lets a chase start only once. It stays set until OnFinishChasing,
    // OnStopChasingMusic or OnFinalize clears it.
    if (knowFollowedByEnemie || !zov || !zov->canSeePlayer || !EnemieInFOV() ||
        zov->state() != ZovState::FOLLOWING_PLAYER)
        return;
    secondsWithoutKnowingEnemieChasing = 0.f;
    OnStartChasing();
    chaseCheck_ = StartCoroutine(UpdateEnemieChasingState());
}

Routine PlayerController::UpdateEnemieChasingState() {
    // Waiting first lets StartCoroutine return and chaseCheck_ be stored before the loop can end
    // and clear it.
    co_await WaitForSeconds(kChaseCheckPeriod);
    for (;;) {
        const ZovBehaviour* zov = ZovBehaviour::instance;
        // An enemy in view that no longer follows ends the chase at once, and one that still
        // follows resets the count. Otherwise the count grows by one per check: with a limit of 5,
        // the sixth miss in a row ends the chase.
        if (zov && EnemieInFOV() && zov->canSeePlayer) {
            if (zov->state() != ZovState::FOLLOWING_PLAYER) break;
            secondsWithoutKnowingEnemieChasing = 0.f;
        } else if (++secondsWithoutKnowingEnemieChasing > kChaseCheckLimit) {
            break;
        }
        co_await WaitForSeconds(kChaseCheckPeriod);
    }
    // Without this, OnFinishChasing would stop the very coroutine that is calling it.
    chaseCheck_ = RoutineId{};  // this routine ends by itself
    OnFinishChasing();
}

void PlayerController::OnStartChasing() {
    knowFollowedByEnemie = true;
    startChasingTime_ = Time::time;
    if (MusicManager::instance) MusicManager::instance->OnStartChaseMusic();
}

void PlayerController::OnFinishChasing() {
    if (MusicManager::instance) MusicManager::instance->OnFinishChaseMusic();
    secondsWithoutKnowingEnemieChasing = 0.f;
    // Still set only when the call comes from outside the check, which must then be stopped so
    // that it does not finish the chase a second time.
    if (chaseCheck_) StopCoroutine(chaseCheck_);
    chaseCheck_ = RoutineId{};
    knowFollowedByEnemie = false;
}

// Ends the chase with the same cleanup as OnFinishChasing, but makes a different call to the music
// manager. The check is stopped first, so it cannot call OnFinishChaseMusic later.
void PlayerController::OnStopChasingMusic() {
    secondsWithoutKnowingEnemieChasing = 0.f;
    if (chaseCheck_) StopCoroutine(chaseCheck_);
    chaseCheck_ = RoutineId{};
    if (MusicManager::instance) MusicManager::instance->OnStopChaseMusic();
    knowFollowedByEnemie = false;
}
