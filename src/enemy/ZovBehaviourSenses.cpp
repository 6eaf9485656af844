// The enemy's senses and reactions: sight, the close check before a catch, hearing, hiding, hits,
// the ragdoll, its own collisions and footsteps, and zones.
#include "src/enemy/ZovBehaviour.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"
#include "engine/tween/Tweens.h"
#include "src/enemy/WayPoints.h"
#include "src/enemy/ZovSceneController.h"
#include "src/hud/MessagesManager.h"
#include "src/player/HiddingPlaceBehaviour.h"
#include "src/player/PlayerController.h"

using namespace engine;

// ---------------------------------------------------------------------------------------------
// Where things are

Vector3 ZovBehaviour::PlayerFeet() const {
    if (!player) return transform().position();
    return player->feetPosition ? player->feetPosition->position() : player->transform().position();
}

Vector3 ZovBehaviour::PlayerEyes() const {
    if (!player) return transform().position();
    return player->eyes ? player->eyes->position() : player->transform().position();
}

const Transform* ZovBehaviour::DrivenKart() const {
    // Both the flag and the reference are needed, and null means the player is on foot. Callers
    // use the result as that test, then aim at the kart's origin instead of his body.
    return player && player->onCar && player->car ? &player->car->transform() : nullptr;
}

Vector3 ZovBehaviour::ChaseTarget() const {
    const Transform* kart = DrivenKart();
    return kart ? kart->position() : PlayerFeet();
}

Vector3 ZovBehaviour::OnPlayersBody(Vector3 point) const {
    // The player's capsule stops short of his eyes: aim at the nearest point of his body instead, so
    // the rays meet him where they would meet his head.
    if (!player || !player->controller) return point;
    return player->controller->ClosestPoint(point);
}

Vector3 ZovBehaviour::EyesPosition() const { return eyesTrans ? eyesTrans->position() : transform().position(); }

bool ZovBehaviour::PlayerOutOfReach() const {
    // True when there is no player, so callers that test this first may use player without a check
    // of their own, as PlayerInFOV does. A ghost never senses him, while a player who stands in no
    // zone counts as within reach.
    if (ghost || !player) return true;
    WayPointsZoneBehaviour* zone = PlayerZones::currentZone();
    return zone && !zone->IsAccesible();
}

// ---------------------------------------------------------------------------------------------
// Sight

bool ZovBehaviour::RayHitsPlayer(Vector3 from, Vector3 to, float length) const {
    const Vector3 direction = to - from;
    // Points closer than 0.1 mm (1e-8 is the squared distance) give no usable direction, so the
    // ray counts as a miss.
    if (direction.sqrMagnitude() < 1e-8f) return false;
    RaycastHit hit;
    // The ray follows the line towards the target but runs for the given length, so it can end
    // short of the target or pass beyond it. Anything else it strikes in the masked layers blocks
    // the view; triggers don't.
    if (!Physics::Raycast(from, direction.normalized(), hit, length, layersToCheckifSeePlayer,
                          QueryTriggerInteraction::Ignore))
        return false;
    if (!hit.collider) return false;
    if (hit.collider->CompareTag("Player")) return true;
    // A driver is seen in his kart.
    return DrivenKart() && hit.collider->CompareTag("Kart");
}

bool ZovBehaviour::CanSeePlayer() const {
    if (PlayerOutOfReach()) return false;
    const Transform* kart = DrivenKart();
    // In a kart the target is 0.3 m above its origin; on foot it is 0.1 m below the eyes, then
    // moved onto the capsule.
    const Vector3 target = kart ? kart->position() + Vector3(0.f, kKartSightRise, 0.f)
                                : OnPlayersBody(PlayerEyes() - Vector3(0.f, kSightTargetDrop, 0.f));
    const bool seen = RayHitsPlayer(EyesPosition(), target, distanceToSeePlayer);
    if (seen && kart) engine::Log::Info("está viendo al player en el kart");
    return seen;
}

bool ZovBehaviour::PlayerInFOV() const {
    if (PlayerOutOfReach()) return false;
    const Vector3 forward = eyesTrans ? eyesTrans->forward() : transform().forward();
    const Vector3 toPlayer = player->transform().position() - EyesPosition();
    // Ninety degrees to either side is the whole half-space in front of the eyes: a player exactly
    // to the side still counts, one slightly behind doesn't. Walls play no part here; CanSeePlayer
    // tests those.
    return Vector3::Angle(forward, toPlayer) <= kFieldOfView;
}

bool ZovBehaviour::CanAttackPlayerDoubleCheck() const {
    // A catch also needs the last part of the path, so a player who is near in a straight line but
    // still a detour away is not caught.
    if (PlayerOutOfReach() || !isLastPartOfPath()) return false;
    const Vector3 eyes = EyesPosition();
    const Vector3 side = (eyesTrans ? eyesTrans->right() : transform().right()) * kCloseCheckOffset;
    const Transform* kart = DrivenKart();
    const Vector3 target = kart ? kart->position() : OnPlayersBody(PlayerEyes() - Vector3(0.f, kCloseCheckDrop, 0.f));
    // The two rays start 0.3 m apart and both must reach him, so an edge or door frame that covers
    // one of them is enough to refuse the catch.
    return RayHitsPlayer(eyes - side, target, kCloseCheckLength) && RayHitsPlayer(eyes + side, target, kCloseCheckLength);
}

// ---------------------------------------------------------------------------------------------
// Hearing

void ZovBehaviour::AddNoise(Vector3 n, float distance, const std::string& tag) {
    if (!gameObject().activeInHierarchy() || openingOwnDoor_) return;
    if (state_ == ZovState::FOLLOWING_PLAYER || state_ == ZovState::ATTACK || state_ == ZovState::DEAD ||
        state_ == ZovState::HIT)
        return;
    // Halved before both uses below: a sleeper gets a shorter reach and a smaller addition to the
    // sum.
    if (state_ == ZovState::SLEEP) distance *= 0.5f;
    // Added before the test, so a noise counts towards its own detection, and one too faint to be
    // heard still makes the next easier to hear.
    NoiseBySurface(tag, distance);
    // With the sum at 0, a noise of 12 at 20 m leaves a gap of 8 against a sum of 12 and is heard.
    // A noise of 5 at 20 m leaves a gap of 15: the sum goes 5, 10, 15, so the third one is heard
    // if no decay comes between. Gaps above 50 count as 50.
    const float d = Vector3::Distance(n, position());
    // Loud noises nearby are heard at once; quiet ones only as the recent noises add up.
    if (Mathf::Clamp(d - distance, 0.f, kNoiseReachClamp) > currentNoiseSum) return;
    lastNoisePosition = n;
    switch (state_) {
        case ZovState::FOLLOWING_LAST_HEARD_POSITION: break;  // already on his way to a noise
        case ZovState::SLEEP:
            if (lastTarget != ZovTarget::NOISE) {
                lastTarget = ZovTarget::NOISE;
                // He is woken now, so a delayed wake-up still pending must not run a second time
                // later.
                CancelInvoke(&ZovBehaviour::FinishSleeping);
                FinishSleeping();
            }
            break;
        default:
            SetDestinationFor(ZovState::FOLLOWING_LAST_HEARD_POSITION, n);
            lastTarget = ZovTarget::NOISE;
            // A ghost this close falls through to the ordinary laugh, which has a 30 % chance.
            if (d < 2.f && !ghost)
                Voice("zov_rude_laugh");
            else if (Random::value() < 0.3f)
                Voice("zov_laugh");
            break;
    }
}

void ZovBehaviour::NoiseBySurface(const std::string& surface, float distance) {
    // Grass softens only what is added to the sum; AddNoise still measures the reach with the full
    // distance. A noise of 8 on grass adds 4, or 2 while he sleeps.
    currentNoiseSum += surface == "Grass" ? distance * 0.5f : distance;
}

Routine ZovBehaviour::NoiseRoutine() {
    for (;;) {
        // The ceiling is applied here and not when noise is added, so a burst can exceed it until
        // the next tick: 60 becomes 56.5 and is cut to 40. From 40, silence brings the sum to 0 in
        // 12 ticks.
        if (currentNoiseSum > 0.f) currentNoiseSum = Mathf::Clamp(currentNoiseSum - kNoiseDecay, 0.f, kNoiseCeiling);
        co_await WaitForSeconds(1.f);
    }
}

// ---------------------------------------------------------------------------------------------
// Hiding

void ZovBehaviour::OnSawPlayerHidding() {
    if (!player || !player->isHidden) return;
    sawPlayerHiding = true;
    HiddingPlaceBehaviour* place = player->currentHiddingPlace.get();
    // Only the destination moves; the state stays as it is. Without a discovery point he keeps his
    // present destination.
    if (place && place->enemiePositionToDiscover) destination = place->enemiePositionToDiscover->position();
}

void ZovBehaviour::OnEnterHiddingPlace() { AttackPlayer(); }

// ---------------------------------------------------------------------------------------------
// Hits

void ZovBehaviour::OnGetHit(const std::string& tag) {
    // Further hits are ignored while he is down or already reacting, so they neither repeat the
    // cry nor restart the reaction.
    if (state_ == ZovState::DEAD || state_ == ZovState::HIT) return;
    AudioManager::Get().StopBus("ZOV");
    Voice("zov_pain");
    lastHitTag_ = tag;
    // The tag is stored first, so it is kept even here, where a crouching enemy cries out but
    // doesn't change state.
    if (standupState == StandUpState::CROUCH) return;
    switch (state_) {
        case ZovState::ATTACK: break;
        case ZovState::SLEEP:
            lastTarget = ZovTarget::NOISE;
            CancelInvoke(&ZovBehaviour::FinishSleeping);
            // Both delayed calls belong to the sleep that ends here; a snore left pending would
            // sound after he wakes.
            CancelInvoke(&ZovBehaviour::SnoreSound);
            FinishSleeping();
            break;
        default:
            // On a ladder or an off-mesh link he keeps his state, so the climb or crossing isn't
            // broken off halfway.
            if (!onLadder && !isTraversingOffMeshLink()) ChangeState(ZovState::HIT);
            break;
    }
}

void ZovBehaviour::OnGetBodyHit() {
    if (state_ == ZovState::DEAD || state_ == ZovState::HIT) return;
    AudioManager::Get().StopBus("ZOV");
    Voice("zov_pain");
    // Unlike OnGetHit this never enters HIT: the blow sends him after the last seen position,
    // unless he is already chasing.
    if (!ghost && state_ != ZovState::FOLLOWING_PLAYER) StartFollowingLastSeenPosition();
}

// ---------------------------------------------------------------------------------------------
// Ragdoll

void ZovBehaviour::SetBonesSimulated(bool simulated) {
    for (RagDollItem& bone : ragdollJoints) {
        if (!bone.rb) continue;
        // Colliders stay enabled in both modes; what changes is whether physics or the animated
        // pose moves the bones. Continuous detection keeps fast-falling bones from passing through
        // thin geometry.
        if (Collider* collider = bone.rb->GetComponent<Collider>()) collider->SetEnabled(true);
        bone.rb->isKinematic = !simulated;
        bone.rb->collisionDetectionMode =
            simulated ? CollisionDetectionMode::ContinuousDynamic : CollisionDetectionMode::Discrete;
    }
}

void ZovBehaviour::StartRagdoll() {
    if (state_ == ZovState::ATTACK) return;
    // This and the HIT test below read the state from before the fall, so DEAD may be set only
    // after them. A call while he is already down keeps sleepTime and starts the timer afresh.
    if (state_ != ZovState::DEAD) sleepTime = kRagdollSeconds;
    AudioManager::Get().StopAllSoundsOn(transform());
    if (player && player->knowFollowedByEnemie) player->OnStopChasingMusic();
    if (state_ != ZovState::HIT) AudioManager::Get().PlaySound3DAtVector("hit_strong", transform().position());
    if (MessagesManager::instance) MessagesManager::instance->ShowLocalizedMessage("message_hit_zov", 10.f);
    // An animator left running would keep writing its pose over the simulated bones.
    if (anim_) anim_->SetEnabled(false);
    Tweens::Kill(transform());
    canMove = false;
    // Must come before FinishRagDoll, whose timer is itself a routine and would be stopped too,
    // leaving him on the ground.
    StopAllRoutines();
    state_ = ZovState::DEAD;
    EnableController(false);
    SetBonesSimulated(true);
    SetPlayerCollisionWithBones(true);
    FinishRagDoll(sleepTime);
}

void ZovBehaviour::FinishRagDoll(float seconds) {
    // One timer at a time: an older one would get him up too early.
    if (ragdollTimer_) StopCoroutine(ragdollTimer_);
    ragdollTimer_ = StartCoroutine(RagdollTimer(seconds));
}

Routine ZovBehaviour::RagdollTimer(float seconds) {
    co_await WaitForSeconds(seconds);
    RestoreFromDead();
    lastDoor = nullptr;
    sawPlayerHiding = false;
    // The time since the last sighting counts from the moment he gets up, although he saw nobody.
    lastTimeSeenPlayer = Time::time;
    state_ = ZovState::NONE;
    animState = ZovAnimation::NONE;
    ChangeState(ZovState::IDLE);
    // The noise decay stays off until the next scene's reset.
    thinking_ = StartCoroutine(DoingIA());
}

void ZovBehaviour::RestoreFromDead() {
    EnableController(true);
    Vector3 standAt = transform().position();
    // The bones may have come to rest away from the object itself, so the first joint tells where
    // he lies. If no ground is found within 1 m below it, a random start position is used, and
    // failing that his present position.
    const Rigidbody* first = ragdollJoints.empty() ? nullptr : ragdollJoints.front().rb.get();
    RaycastHit ground;
    if (first && Physics::Raycast(first->transform().position(), Vector3::down(), ground, kRecoveryGroundRay,
                                  layersToCheckDoors))
        standAt = ground.point;
    else if (ZovSceneController::instance && !ZovSceneController::instance->startPositions.empty())
        standAt = ZovSceneController::instance->RandomStartPosition();
    Teleport(standAt);
    if (anim_) anim_->SetEnabled(true);
    for (RagDollItem& bone : ragdollJoints) {
        if (!bone.rb) continue;
        // The stored poses are local, so they fit wherever he was just teleported. They come from
        // UpdateRagDollInfo.
        bone.rb->transform().SetLocalPosition(bone.localpos);
        bone.rb->transform().SetLocalEulerAngles(bone.localeuler);
    }
    SetBonesSimulated(false);
    SetPlayerCollisionWithBones(false);
    SetAnimation(ZovAnimation::IDLE);
}

void ZovBehaviour::UpdateRagDollInfo() {
    for (RagDollItem& bone : ragdollJoints) {
        if (!bone.rb) continue;
        // Call this while he stands in his animated pose: RestoreFromDead puts back whatever is
        // stored here, so a call during a fall would store the lying pose.
        bone.localeuler = bone.rb->transform().localEulerAngles();
        bone.localpos = bone.rb->transform().localPosition();
        bone.rb->isKinematic = true;
        bone.rb->collisionDetectionMode = CollisionDetectionMode::Discrete;
    }
}

void ZovBehaviour::SetPlayerCollisionWithBones(bool collision) {
    const int bones = LayerMask::NameToLayer("ZovBone");
    const int body = LayerMask::NameToLayer("Player");
    // A layer name that doesn't exist gives -1 and changes nothing. The setting holds for the two
    // layers as a whole, not just for this enemy's bones.
    if (bones >= 0 && body >= 0) Physics::IgnoreLayerCollision(bones, body, !collision);
}

// ---------------------------------------------------------------------------------------------
// Own collisions and footsteps

void ZovBehaviour::OnControllerColliderHit(const ControllerColliderHit& hit) {
    if (!hit.collider) return;
    lastColliderName = hit.collider->gameObject().name();
    lastSurface = hit.collider->tag();
    Rigidbody* body = hit.rigidbody;
    if (hit.collider->CompareTag("Kart")) OnKartImpact(player && player->car ? player->car->CurrentSpeed() : 0.f);
    // Only contacts above his own origin push, so a loose object he stands on isn't shoved away.
    // VelocityChange ignores mass: light and heavy things gain the same speed.
    if (body && !body->isKinematic && hit.point.y > position().y && hit.collider->CompareTag("Pushable")) {
        const Vector3 push = (controller_ ? controller_->transform().forward() : transform().forward()).normalized();
        body->AddForceAtPosition(push * kPushStrength, hit.point, ForceMode::VelocityChange);
    }
}

void ZovBehaviour::OnKartImpact(float speed) {
    // While the player drives, 14 m/s fells him, and exactly 12 only makes him cry out. With
    // nobody driving, 14 also gives just the cry.
    if (player && player->onCar && speed > kKartFellSpeed) {
        // During a catch or when he is already down, a fast hit does nothing at all, not even the
        // cry.
        if (state_ == ZovState::ATTACK || state_ == ZovState::DEAD) return;
        engine::Log::Info("Has atropellado a Zov a " + std::to_string(speed) + " de velocidad");
        StartRagdoll();
    } else if (speed > kKartPainSpeed) {
        Voice("zov_pain");
    }
}

void ZovBehaviour::PlayStepSound() {
    // The surface is the tag of the last collider he touched. An empty group means no sound; the
    // pointer itself must not be null.
    const char* group = PlayerController::StepSoundGroup(lastSurface);
    if (*group) AudioManager::Get().PlaySound3DAtVector(group, position(), 1.f);
}

// ---------------------------------------------------------------------------------------------
// Zones

void ZovBehaviour::OnEnterNewZone(WayPointsZoneBehaviour& newZone) {
    WayPointsZoneBehaviour* playerZone = PlayerZones::currentZone();
    if (playerZone && ZovSceneController::AreConnectedZones(newZone, *playerZone)) Log("esconderse!!");
    // Stored whether or not the zones connect; the test above only decides the log line.
    currentZone = newZone;
}

void ZovBehaviour::OnPlayerChangedZone(WayPointsZoneBehaviour*) {}
