// The enemy's state machine: thinking, states and their timers, animation and speed, posture, doors,
// ladders and the catch. Its senses and reactions are in ZovBehaviourSenses.cpp.
#include "src/enemy/ZovBehaviour.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/CostMeter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "src/core/GameEvents.h"
#include "src/core/GameState.h"
#include "src/core/Gameplay.h"
#include "src/enemy/WayPoints.h"
#include "src/enemy/ZovSceneController.h"
#include "src/hud/MessagesManager.h"
#include "src/items/ContainerBehaviour.h"
#include "src/items/Doors.h"
#include "src/items/InteractableItemsManager.h"
#include "src/player/HiddingPlaceBehaviour.h"
#include "src/player/LadderTriggerBehaviour.h"
#include "src/player/PlayerController.h"
#include "src/player/SimpleSmoothMouseLook.h"

using namespace engine;

namespace {

// Blend time in seconds for each clip change made here.
constexpr float kCrossFade = 0.2f;
// Gives the agent a moment after a reset before the first think.
constexpr float kThinkStartDelay = 0.25f;
constexpr float kBodyTurnTime = 0.3f;
constexpr float kCatchCameraTime = 0.35f;

// Every sound he makes.
constexpr const char* kSounds[] = {"zov_talk", "zov_rude_talk", "zov_laugh", "zov_rude_laugh", "zov_singing",
                                   "zov_snore", "zov_talk_sleep", "zov_talk_awake", "zov_look", "zov_pain",
                                   "attack", "hit_strong", "hardSurface_step", "stones_step", "grass_step"};

// Without a game state the mode falls back to NORMAL, so animation and speed choices still work.
GameMode SelectedMode() {
    return GameState::current ? static_cast<GameMode>(GameState::current->selectedGameMode) : GameMode::NORMAL;
}

// In these states thinking is skipped, finished paths are ignored and reaching a target changes no
// state; timers or direct writes to state_ lead out of them.
bool Frozen(ZovState s) {
    return s == ZovState::ATTACK || s == ZovState::SLEEP || s == ZovState::DEAD || s == ZovState::HIT;
}

Vector3 Flat(Vector3 v) { return {v.x, 0.f, v.z}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void ZovBehaviour::Awake() {
    // The newest enemy wins: an older one is destroyed and this one takes over the static pointer.
    if (instance && instance != this) Object::Destroy(instance->gameObject());
    NavAgent::Awake();
    instance = this;
    anim_ = GetComponent<Animator>();
    controller_ = GetComponent<CharacterController>();
    player = PlayerController::instance;
    // A time well in the past, so that he does not count as having just seen the player when the
    // game clock is near zero.
    lastTimeSeenPlayer = -20.f;
    UpdateRagDollInfo();
    SetPlayerCollisionWithBones(false);
    ghost = SelectedMode() == GameMode::GHOST;
    noiseHeard_ = GameEventSubscription(GameEvents::noise, [this](Vector3 at, float strength, std::string tag) {
        AddNoise(at, strength, tag);
    });
    // His voice and steps are made now, while the scene loads, not in the middle of a chase.
    for (const char* group : kSounds) AudioManager::Get().PreloadGroup(group);
    // Switched on by the scene's placement when the enemy is needed.
    gameObject().SetActive(false);
}

void ZovBehaviour::OnDestroy() {
    // A replacement may already have taken the pointer in its Awake, and clearing it then would
    // lose the new enemy.
    if (instance == this) instance = nullptr;
}

void ZovBehaviour::Update() {
    CostMeter meter(costMs);
    // The player may be created after the enemy, so the lookup is repeated until it succeeds.
    if (!player) player = PlayerController::instance;
    NavAgent::Update();
}

void ZovBehaviour::LateUpdate() {
    CostMeter meter(costMs);
    // The catch holds the view on the enemy's face until the attack lets go.
    if (!freezingPlayer_ || !SimpleSmoothMouseLook::instance || !eyesTrans) return;
    SimpleSmoothMouseLook::instance->transform().LookAt(eyesTrans->position());
}

void ZovBehaviour::Log(const std::string& line) const {
    if (logs) engine::Log::Info(line);
}

void ZovBehaviour::Voice(const char* group) const {
    AudioManager::Get().PlaySound3DAtTransform(group, eyesTrans ? *eyesTrans : transform(), 1.f);
}

// NORMAL gives the fast walk for both kinds of pursuit. GHOST gives it only when the caller asks,
// so there he walks fast after a visible player but runs to the last seen position. Other modes
// run. Standing, that is a top speed of 1.5 against 2.8.
ZovAnimation ZovBehaviour::ChaseAnimation(bool ghostWalksFast) const {
    const GameMode mode = SelectedMode();
    if (mode == GameMode::NORMAL || (ghostWalksFast && mode == GameMode::GHOST)) return ZovAnimation::WALK_FAST;
    return ZovAnimation::RUN;
}

void ZovBehaviour::EnableController(bool on) {
    if (controller_) controller_->SetEnabled(on);
}

// Ends coroutines and pending timers together. The stored ids are cleared as well, so that
// CancelDoorSequence does not later try to stop a routine that is already gone.
void ZovBehaviour::StopAllRoutines() {
    StopAllCoroutines();
    CancelInvoke();
    thinking_ = noiseDecay_ = doorSequence_ = attacking_ = ragdollTimer_ = RoutineId{};
}

// ---------------------------------------------------------------------------------------------
// Reset, thinking

void ZovBehaviour::ResetZov() {
    if (state_ == ZovState::DEAD) RestoreFromDead();
    EnableController(true);
    StopAllRoutines();
    freezingPlayer_ = false;
    if (freezeParticles) freezeParticles->SetActive(false);
    lastDoor = nullptr;
    openingDoor = false;
    onLadder = false;
    sawPlayerHiding = false;
    canChangeStandupState = true;
    lastTimeSeenPlayer = Time::time;
    animState = ZovAnimation::NONE;
    standupState = StandUpState::STANDUP;
    state_ = ZovState::NONE;
    lastTarget = ZovTarget::NONE;
    ghost = SelectedMode() == GameMode::GHOST;
    if (!player) player = PlayerController::instance;
    ChangeState(ZovState::IDLE);
    thinking_ = StartCoroutine(DoingIA());
    noiseDecay_ = StartCoroutine(NoiseRoutine());
}

// Thinks at a fixed interval instead of every frame, and runs until StopAllRoutines ends it.
// Repathing is switched on here, which undoes what Park switched off.
Routine ZovBehaviour::DoingIA() {
    co_await WaitForSeconds(kThinkStartDelay);
    autoRepath = true;
    for (;;) {
        IA();
        co_await WaitForSeconds(timeEachIAUpdate);
    }
}

// One think: refresh the senses, start or continue the chase, then adjust posture, ladder and
// doors. The sense fields are written before any ChangeState call because the entry actions and
// the looking-around check read them.
void ZovBehaviour::IA() {
    CostMeter meter(costMs);
    if (Frozen(state_) || !player) return;
    distanceToPlayer = Vector3::Distance(position(), ChaseTarget());
    canSeePlayer = CanSeePlayer();
    playerInFov = PlayerInFOV();
    // Starting a chase takes both a clear view and the player inside the field of view. Once
    // chasing, the clear view alone keeps it going.
    if (canSeePlayer && playerInFov && state_ != ZovState::FOLLOWING_PLAYER) ChangeState(ZovState::FOLLOWING_PLAYER);

    if (state_ == ZovState::FOLLOWING_PLAYER) {
        if (!canSeePlayer && player->onLadder) {
            engine::Log::Info("ha dejado de ver al player justo cuando esta onLadder");
            // A ladder takes the player out of view for longer, so the grace period grows from the
            // 1.5 to 3 seconds drawn on entering the chase to 6.
            predictionTime = 6.f;
        }
        if (canSeePlayer) {
            const bool driving = player->onCar;
            const float range = driving ? kCatchRangeDriving : kCatchRange;
            destination = PlayerFeet();
            // A player in a car is caught within the driving range without the second check; on
            // foot both the range and that check must pass.
            if (distanceToPlayer < range && (driving || CanAttackPlayerDoubleCheck())) AttackPlayer();
        } else if (Time::time - lastTimeSeenPlayer > predictionTime) {
            WayPointsZoneBehaviour* zone = PlayerZones::currentZone();
            if (!zone || zone->IsAccesible())
                StartFollowingLastSeenPosition();
            else
                ChangeState(ZovState::IDLE);
        } else {
            destination = PlayerFeet();  // still tracking the unseen player
        }
        // AttackPlayer may just have succeeded, and the posture and door steps below would disturb
        // the catch.
        if (state_ == ZovState::ATTACK) return;
    }

    // Posture.
    if (canChangeStandupState && !isTraversingOffMeshLink() && !onLadder) {
        const bool crawl = NeedCrawl();
        // True when the posture disagrees with the need: crawl needed while standing (true ==
        // true), or not needed while crouched (false == false).
        if (crawl == (standupState == StandUpState::STANDUP)) {
            standupState = crawl ? StandUpState::CROUCH : StandUpState::STANDUP;
            // Locks the posture until the timer fires, so that he does not flicker between the two
            // at the edge of a low passage.
            canChangeStandupState = false;
            Invoke(&ZovBehaviour::CanChangeStandupState, kPostureLock);
            // The animation state stays the same but its clip, speed and body shape depend on
            // posture, so the call has to be forced.
            SetAnimation(animState, true);
        }
    }

    // Ladder.
    if (isTraversingOffMeshLink() && onLadder && lastLadder) {
        // The body is turned by the tween below, and the agent's own steering rotation would fight
        // it.
        updateRotation = false;
        // Makes the turn and the clip start once, on the first think on the ladder, instead of at
        // each think.
        if (animState != ZovAnimation::STAIRS_UP && animState != ZovAnimation::STAIRS_DOWN) {
            standupState = StandUpState::STANDUP;
            Tweens::Rotate(transform(), Vector3(0.f, lastLadder->transform().eulerAngles().y, 0.f), kBodyTurnTime);
            // Climbing toward a higher corner is going up the ladder.
            SetAnimation(steeringTarget().y > position().y ? ZovAnimation::STAIRS_UP : ZovAnimation::STAIRS_DOWN, true);
        }
        // Posture and door checks stay out of the climb.
        return;
    }
    updateRotation = true;
    // Off the ladder, the climbing clip has to be replaced explicitly, as no state change does it.
    if (animState == ZovAnimation::STAIRS_UP || animState == ZovAnimation::STAIRS_DOWN)
        SetAnimation(ZovAnimation::WALK, true);
    CheckDoorInFront();
}

void ZovBehaviour::StartFollowingLastSeenPosition() {
    targetPosition = PlayerFeet();
    SetDestinationFor(ZovState::FOLLOWING_LAST_SEEN_POSITION, targetPosition);
}

// Requests a state whose entry actions wait for a path. state_ changes at once, but animation,
// speed and canMove follow only when OnPathComplete finds a valid path and sees needChangeState.
void ZovBehaviour::SetDestinationFor(ZovState requested, Vector3 where) {
    destination = where;
    needChangeState = true;
    state_ = requested;
}

// ---------------------------------------------------------------------------------------------
// States

void ZovBehaviour::CancelDoorSequence() {
    openingDoor = false;
    if (lastDoor) {
        Collider* door = lastDoor->mCollider ? lastDoor->mCollider.get() : lastDoor->GetComponent<Collider>();
        if (door) {
            if (controller_) Physics::IgnoreCollision(*door, *controller_, false);
            door->isTrigger = false;
        }
    }
    if (doorSequence_) StopCoroutine(doorSequence_);
    doorSequence_ = RoutineId{};
}

// The way into a state with its entry actions. ATTACK and DEAD cannot be left through it; ResetZov
// and BlockZov write state_ directly. Passing the current state is allowed and runs its entry
// actions, which OnPathComplete relies on.
void ZovBehaviour::ChangeState(ZovState newState) {
    if (state_ == ZovState::ATTACK || state_ == ZovState::DEAD) return;
    CancelDoorSequence();
    if (newState == ZovState::LOOKING_AROUND && canSeePlayer && playerInFov) {
        // He looks straight at the player: no looking around, he moves on and the next think chases.
        StartRandomWay();
        if (Random::value() < 0.3f)
            Voice("zov_rude_laugh");
        else if (Random::value() < 0.3f)
            Voice("zov_rude_talk");
        return;
    }
    // The request is now served; left set, each later repath would run the entry actions again.
    needChangeState = false;
    state_ = newState;
    // Stops a move or turn left over from the previous state. It must precede the entry actions,
    // because SLEEP starts its own tweens.
    Tweens::Kill(transform());
    RunEntryActions(newState);
}

void ZovBehaviour::RunEntryActions(ZovState newState) {
    switch (newState) {
        case ZovState::IDLE:
            canMove = false;
            endReachedDistance = 0.3f;
            SetAnimation(ZovAnimation::IDLE);
            // Entering the same state again while its timer is pending keeps the running timer, so
            // repeated entries cannot prolong the wait. The looking-around and sleep timers follow
            // the same rule.
            if (!IsInvoking(&ZovBehaviour::FinishIdle)) {
                if (Random::value() < 0.15f) {
                    Voice(Random::value() > 0.5f ? "zov_talk" : "zov_singing");
                    Invoke(&ZovBehaviour::FinishIdle, 12.f);
                } else {
                    // With integer arguments the upper bound is excluded, so this waits 3 or 4
                    // seconds.
                    Invoke(&ZovBehaviour::FinishIdle, static_cast<float>(Random::Range(3, 5)));
                }
            }
            break;
        case ZovState::LOOKING_AROUND:
            canMove = false;
            endReachedDistance = 0.3f;
            SetAnimation(ZovAnimation::LOOKING);
            if (!IsInvoking(&ZovBehaviour::FinishLookingAround)) Invoke(&ZovBehaviour::FinishLookingAround, 3.f);
            break;
        case ZovState::FOLLOWING_PLAYER:
            canMove = true;
            endReachedDistance = 0.3f;
            // Drawn anew for each chase, so the player cannot learn how long he keeps tracking out
            // of sight.
            predictionTime = Random::Range(1.5f, 3.f);
            SetAnimation(ChaseAnimation(true));
            if (Random::value() < 0.5f) Voice(distanceToPlayer < 4.f ? "zov_rude_laugh" : "zov_laugh");
            lastTarget = ZovTarget::PLAYER;
            break;
        case ZovState::FOLLOWING_LAST_SEEN_POSITION: {
            canMove = true;
            endReachedDistance = 0.3f;
            lastTarget = ZovTarget::LAST_SEEN_PLAYER_POSITION;
            const ZovAnimation chase = ChaseAnimation(false);
            if (animState != chase) SetAnimation(chase);
            break;
        }
        case ZovState::FOLLOWING_LAST_HEARD_POSITION:
            canMove = true;
            endReachedDistance = 0.6f;
            lastTarget = ZovTarget::NOISE;
            // Both draws must succeed, 0.5 times 0.2, so he laughs about one time in ten.
            if (Random::value() > 0.5f && Random::value() > 0.8f) Voice("zov_laugh");
            SetAnimation(ZovAnimation::WALK_FAST);
            break;
        case ZovState::RANDOM_WAY:
            canMove = true;
            endReachedDistance = 0.3f;
            // The door sequence stops the agent, and a sequence cancelled at that point would
            // otherwise leave him standing still on patrol.
            isStopped = false;
            lastTarget = ZovTarget::RANDOM;
            SetAnimation(ZovAnimation::WALK);
            break;
        case ZovState::SLEEP:
            canMove = false;
            endReachedDistance = 0.3f;
            // The controller stays off while he lies down; FinishSleeping turns it back on.
            EnableController(false);
            if (!IsInvoking(&ZovBehaviour::FinishSleeping)) {
                if (lastWaypoint) {
                    // The waypoint marks where and which way he lies, so he is eased onto it from
                    // wherever he stopped within the end distance.
                    Tweens::Move(transform(), lastWaypoint->transform().position(), kBodyTurnTime);
                    Tweens::Rotate(transform(), lastWaypoint->transform().rotation(), kBodyTurnTime);
                }
                Voice("zov_talk_sleep");
                if (MessagesManager::instance) MessagesManager::instance->ShowLocalizedMessage("message_sleep_zov", 10.f);
                SetAnimation(ZovAnimation::SLEEP);
                Invoke(&ZovBehaviour::SnoreSound, Random::Range(5.f, 10.f));
                // Rounded down to whole seconds: a draw of 37.8 sleeps 37.
                Invoke(&ZovBehaviour::FinishSleeping, std::floor(Random::Range(30.f, 45.f)));
            }
            break;
        case ZovState::HIT:
            canMove = false;
            endReachedDistance = 0.3f;
            if (!IsInvoking(&ZovBehaviour::FinishHit)) {
                SetAnimation(ZovAnimation::HIT);
                // A paint ball leads to the ragdoll after 2 seconds and sets no FinishHit timer
                // here. Other hits end by themselves: a draw of 8.7 becomes 8 seconds.
                if (lastHitTag_ == "BolaPintura")
                    Invoke(&ZovBehaviour::StartRagdoll, 2.f);
                else
                    Invoke(&ZovBehaviour::FinishHit, std::floor(Random::Range(6.f, 10.f)));
            }
            break;
        default: break;  // NONE, SEEN_PLAYER, GO_TO_HIDE, HEAR_NOISE, ATTACK, DEAD: no entry actions
    }
}

// Picks the next patrol point according to what he was last after. With no previous target, or
// after a patrol, the controller offers a random zone; after the player, a sighting or a noise it
// offers one connected to his current zone, which keeps him near the spot. He does not move yet:
// the walk begins when the path is ready.
void ZovBehaviour::StartRandomWay() {
    ZovSceneController* scene = ZovSceneController::instance;
    WayPointsZoneBehaviour* zone = nullptr;
    switch (lastTarget) {
        case ZovTarget::NONE:
            if (scene) zone = scene->GetRandomZone();
            break;
        case ZovTarget::PLAYER:
            if (scene) zone = scene->GetRandomZoneConnection(currentZone.get());
            if (Random::value() < 0.2f) Voice("zov_rude_laugh");
            break;
        case ZovTarget::RANDOM:
            if (scene) zone = scene->GetRandomZone();
            // Two separate draws, so both lines may start together, about 3 times in 100 (0.15
            // times 0.2).
            if (Random::value() < 0.15f) Voice("zov_talk");
            if (Random::value() < 0.2f) Voice("zov_singing");
            break;
        case ZovTarget::NOISE:
            if (scene) zone = scene->GetRandomZoneConnection(currentZone.get());
            if (Random::value() < 0.15f) Voice("zov_talk");
            if (Random::value() < 0.15f) Voice("zov_singing");
            break;
        case ZovTarget::LAST_SEEN_PLAYER_POSITION:
            if (scene) zone = scene->GetRandomZoneConnection(currentZone.get());
            // A chain, so at most one line plays. Each step takes 5% of what the earlier ones
            // left, about 18.5% altogether.
            if (Random::value() < 0.05f)
                Voice("zov_talk");
            else if (Random::value() < 0.05f)
                Voice("zov_rude_talk");
            else if (Random::value() < 0.05f)
                Voice("zov_laugh");
            else if (Random::value() < 0.05f)
                Voice("zov_rude_laugh");
            break;
        default: break;
    }
    // Without a zone or a point he keeps his current state and destination.
    if (!zone) {
        Log("zone is null");
        return;
    }
    WaypointBehaviour* wp = zone->GetRandomWayPoint(lastWaypoint.get());
    if (!wp) {
        Log("zone is null");
        return;
    }
    // Remembered for two uses: the next draw in this zone avoids it, and OnTargetReached takes on
    // its state when he arrives.
    lastWaypoint = wp;
    SetDestinationFor(ZovState::RANDOM_WAY, wp->transform().position());
}

// ---------------------------------------------------------------------------------------------
// Timers

void ZovBehaviour::FinishIdle() {
    // ChangeState does not cancel this timer, so it can fire after he has left IDLE for a chase;
    // the check keeps it from pulling him away.
    if (state_ == ZovState::IDLE)
        StartRandomWay();
    else
        Log("no está en idle");
}

void ZovBehaviour::FinishLookingAround() {
    if (state_ != ZovState::LOOKING_AROUND) return;
    if (Random::value() < 0.3f)
        ChangeState(ZovState::IDLE);
    else
        StartRandomWay();
}

void ZovBehaviour::SnoreSound() {
    if (state_ != ZovState::SLEEP) return;
    Voice("zov_snore");
    // Each snore has an even chance of being followed by another, so the snoring may end well
    // before the sleep does.
    if (Random::value() < 0.5f) Invoke(&ZovBehaviour::SnoreSound, Random::Range(10.f, 15.f));
}

// Plays the waking clip and leaves the real exit to MoveAfterSleep. state_ remains SLEEP
// meanwhile, so thinking stays suspended, and zero speed holds him in place until a later
// animation sets a new one.
void ZovBehaviour::FinishSleeping() {
    canMove = false;
    EnableController(true);
    maxSpeed = 0.f;
    if (anim_) anim_->CrossFade("end_sleep", kCrossFade);
    CancelInvoke(&ZovBehaviour::SnoreSound);
    AudioManager::Get().StopAllOfSound("zov_snore");
    Voice("zov_talk_awake");
    Invoke(&ZovBehaviour::MoveAfterSleep, anim_ ? anim_->GetCurrentStateInfo().length : 0.f);
}

// The counterpart of FinishSleeping for a hit: state_ stays HIT while he recovers, and
// MoveAfterHit gives it up.
void ZovBehaviour::FinishHit() {
    canMove = false;
    EnableController(true);
    maxSpeed = 0.f;
    if (anim_) anim_->CrossFade("end_hit", kCrossFade);
    Invoke(&ZovBehaviour::MoveAfterHit, anim_ ? anim_->GetCurrentStateInfo().length : 0.f);
}

void ZovBehaviour::MoveAfterSleep() {
    // If a noise was the last target he goes to check it. SetDestinationFor writes state_ at once,
    // which also ends SLEEP or HIT; otherwise OnPathComplete would ignore the path as frozen.
    if (lastTarget == ZovTarget::NOISE)
        SetDestinationFor(ZovState::FOLLOWING_LAST_HEARD_POSITION, lastNoisePosition);
    else
        ChangeState(ZovState::IDLE);
}

void ZovBehaviour::MoveAfterHit() { MoveAfterSleep(); }

void ZovBehaviour::CanChangeStandupState() { canChangeStandupState = true; }

// Stops him without hiding him. The direct write gets past ChangeState's refusal to leave ATTACK,
// and the think loop ends with the other routines.
void ZovBehaviour::BlockZov() {
    StopAllRoutines();
    state_ = ZovState::NONE;
    canMove = false;
}

void ZovBehaviour::DestroyClone() { Object::Destroy(gameObject()); }

// Puts him away in the scene. Repathing goes off as well, and clearing freezingPlayer_ releases
// the view, since the stopped attack routine can no longer do its own ending.
void ZovBehaviour::Park() {
    autoRepath = false;
    canMove = false;
    StopAllRoutines();
    freezingPlayer_ = false;
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// The agent's reports

void ZovBehaviour::OnPathComplete(const NavPath& path) {
    NavAgent::OnPathComplete(path);
    if (Frozen(state_)) return;
    if (path.valid()) {
        // Looks redundant but is not: SetDestinationFor has already written state_, and this call
        // runs the entry actions it put off. Ordinary repaths find the flag down and change
        // nothing.
        if (needChangeState) ChangeState(state_);
    } else {
        Log(std::string("Ha fallado calcular el path para el desiredState:") + std::string(ZovStateNames().NameOf(state_)));
    }
}

void ZovBehaviour::OnTargetReached() {
    // Cleared before the switch, because the entry actions of the next state may set it again.
    canMove = false;
    if (!Frozen(state_)) {
        Log(std::string("On Target Reached: ") + std::string(ZovStateNames().NameOf(state_)));
        switch (state_) {
            case ZovState::FOLLOWING_PLAYER: StartRandomWay(); break;
            case ZovState::FOLLOWING_LAST_SEEN_POSITION:
            case ZovState::FOLLOWING_LAST_HEARD_POSITION: ChangeState(ZovState::LOOKING_AROUND); break;
            // The waypoint decides what he does there, for example sleep or look around.
            case ZovState::RANDOM_WAY: ChangeState(lastWaypoint ? lastWaypoint->state : ZovState::IDLE); break;
            default: break;
        }
    }
    NavAgent::OnTargetReached();
}

void ZovBehaviour::FinalizeMovement(Vector3 nextPosition, Quaternion nextRotation) {
    // The ragdoll carries the body; the agent only keeps up with it.
    if (state_ == ZovState::DEAD) return;
    NavAgent::FinalizeMovement(nextPosition, nextRotation);
}

// ---------------------------------------------------------------------------------------------
// Animation, shape and speed

void ZovBehaviour::ApplyShape() {
    if (!controller_) return;
    if (standupState == StandUpState::CROUCH) {
        controller_->height = kCrouchHeight;
        controller_->center = Vector3(0.f, 0.28f, 0.f);
    } else {
        controller_->height = kStandHeight;
        controller_->center = Vector3(0.f, 0.75f, 0.f);
    }
}

void ZovBehaviour::SetAnimation(ZovAnimation newAnimation, bool forceAnimation) {
    // The attack animation is final, even for forced calls, until ResetZov clears animState.
    if (animState == ZovAnimation::ATTACK) return;
    // Repeating the current animation would restart its clip, and on a ladder only forced calls
    // may replace the climbing one.
    if (!forceAnimation && (newAnimation == animState || onLadder)) return;
    animState = newAnimation;
    ApplyShape();
    const bool crouched = standupState == StandUpState::CROUCH;
    const bool extreme = SelectedMode() == GameMode::EXTREME;
    const char* clip = nullptr;
    // A negative value means the animation has no speed of its own, so maxSpeed keeps its last
    // value; zero is a real speed and stops him.
    float speed = -1.f;  // unchanged
    switch (newAnimation) {
        case ZovAnimation::IDLE:
            clip = crouched ? "idle_crouch" : "idle_normal";
            lastIdle_ = clip;
            break;
        case ZovAnimation::RUN:
            clip = crouched ? "walk_crouch" : "run";
            // Standing he runs at 2.8. Crouched he is held to 0.8, or 1.5 in EXTREME, where
            // crawling under something buys the player less time.
            speed = crouched ? (extreme ? 1.5f : 0.8f) : 2.8f;
            break;
        case ZovAnimation::WALK:
            clip = crouched ? "walk_crouch" : "walk_slow";
            speed = crouched ? 0.8f : 0.7f;
            break;
        case ZovAnimation::ATTACK: clip = crouched ? "attack_crouch" : "attack"; break;
        case ZovAnimation::OPENING:
            clip = crouched ? "idle_crouch"
                   : (lastDoor && dynamic_cast<DoubleDoor*>(lastDoor.get())) ? "open_doubledoor"
                                                                             : "open_single_door";
            break;
        case ZovAnimation::LOOKING:
            clip = crouched ? "idle_crouch" : "idle_look";
            break;
        case ZovAnimation::WALK_FAST:
            clip = crouched ? "walk_crouch" : "walk_fast";
            speed = crouched ? 0.8f : 1.5f;
            break;
        case ZovAnimation::SLEEP:
            clip = "start_sleep";
            speed = 0.f;
            break;
        case ZovAnimation::HIT:
            clip = crouched ? "idle_crouch" : "start_hit";
            speed = 0.f;
            break;
        case ZovAnimation::STAIRS_UP:
            // The climbing clips exist for the upright posture only, which is why the think sets
            // STANDUP first. Crouched, clip and speed stay unchanged.
            if (!crouched) clip = "stairs_up", speed = 1.5f;
            break;
        case ZovAnimation::STAIRS_DOWN:
            if (!crouched) clip = "stairs_down", speed = 1.5f;
            break;
        default: break;
    }
    if (clip && anim_) anim_->CrossFade(clip, kCrossFade);
    if (speed >= 0.f) maxSpeed = speed;
    if (newAnimation == ZovAnimation::LOOKING && Random::value() < 0.25f) Voice("zov_look");
}

// ---------------------------------------------------------------------------------------------
// Posture and doors

bool ZovBehaviour::NeedCrawl() const {
    const auto triggers = QueryTriggerInteraction::Collide;
    if (standupState == StandUpState::CROUCH)
        return Physics::Raycast(transform().position(), Vector3::up(), 1.5f, layersToCheckDoors, triggers);
    const Vector3 eyes = EyesPosition();
    Vector3 ahead = transform().position() + Flat(transform().forward()).normalized();
    // Dropping the height difference makes the ray level, at the height of his eyes.
    Vector3 toAhead = Flat(ahead - eyes);
    RaycastHit hit;
    if (!Physics::Raycast(eyes, toAhead.normalized(), hit, 0.8f, layersToCheckDoors, triggers)) return false;
    // Doors are for CheckDoorInFront to open, not to crawl under.
    if (hit.collider && hit.collider->CompareTag("Door")) return false;
    const Vector3 knees = position() + Vector3(0.f, 0.4f, 0.f);
    return !Physics::Raycast(knees, Flat(ahead - knees).normalized(), 1.2f, layersToCheckDoors, triggers);
}

void ZovBehaviour::CheckDoorInFront() {
    if (openingDoor) return;
    const Vector3 from = position() + Vector3(0.f, 0.6f, 0.f);
    // Aims at the next corner of the path rather than where he faces, so doors he merely walks
    // past stay shut.
    const Vector3 direction = Flat(steeringTarget() - from);
    // Standing on the corner leaves no direction to normalize.
    if (direction.sqrMagnitude() < 1e-6f) return;
    RaycastHit hit;
    if (!Physics::Raycast(from, direction.normalized(), hit, 0.8f, layersToCheckDoors, QueryTriggerInteraction::Collide))
        return;
    if (!hit.collider || !hit.collider->CompareTag("Door")) return;
    auto* door = hit.collider->GetComponentInParent<ContainerBehaviour>();
    // A locked door (CLOSED_WITH_KEY) is never opened: he walks elsewhere.
    if (!door || door->state != ContainerState::CLOSED) return;
    lastDoor = door;
    // Set before the routine starts, so that later thinks do not begin a second sequence on the
    // same door.
    openingDoor = true;
    doorSequence_ = StartCoroutine(OpeningDoor());
}

// Opens the door, lets him through and, on patrol only, closes it again. The collider is a trigger
// meanwhile, so the leaf cannot block him. A state change can stop the routine at any wait, and
// CancelDoorSequence then cleans up.
Routine ZovBehaviour::OpeningDoor() {
    // A copy of its own, because lastDoor can be reset or replaced during the waits.
    Ref<ContainerBehaviour> door = lastDoor;
    // If he saw the player 0.4 seconds ago he skips the pauses and goes straight through.
    // One-direction doors skip them as well.
    const bool animated = Time::time - lastTimeSeenPlayer > 1.f && !dynamic_cast<OneDirectionDoor*>(door.get());
    if (animated) {
        isStopped = true;
        SetAnimation(ZovAnimation::IDLE);
        co_await WaitForSeconds(0.3f);
        SetAnimation(ZovAnimation::OPENING);
        co_await WaitForSeconds(0.5f);
    }
    // The door may have been destroyed during the waits, so it is tested again after them.
    if (!door) co_return;
    Collider* collider = door->mCollider ? door->mCollider.get() : door->GetComponent<Collider>();
    if (collider) collider->isTrigger = true;
    InteractWithOwnDoor(*door);
    if (animated) co_await WaitForSeconds(0.3f);
    isStopped = false;
    canMove = true;
    openingDoor = false;
    const bool following = state_ == ZovState::FOLLOWING_PLAYER || state_ == ZovState::FOLLOWING_LAST_SEEN_POSITION ||
                           state_ == ZovState::FOLLOWING_LAST_HEARD_POSITION;
    SetAnimation(following ? ChaseAnimation(true) : ZovAnimation::WALK);
    // In pursuit he leaves the door open behind him and it turns solid at once.
    if (state_ != ZovState::RANDOM_WAY) {
        if (door && collider) collider->isTrigger = false;
        co_return;
    }
    // On a patrol he shuts the door behind himself.
    co_await WaitForSeconds(1.f);
    if (!door) co_return;
    InteractWithOwnDoor(*door);
    // The leaf stays passable while it swings shut: turned solid at once it would shove him back
    // through the doorway he has just come through.
    const float shutBy = Time::time + door->closeTime + 0.5f;
    while (door && door->state != ContainerState::CLOSED && Time::time < shutBy) co_await NextFrame();
    // Reached when the door reports CLOSED or the time runs out: with a closeTime of 1 he waits
    // 1.5 seconds at most, so a door opened again meanwhile does not stay passable.
    if (door && collider) collider->isTrigger = false;
}

void ZovBehaviour::InteractWithOwnDoor(ContainerBehaviour& door) {
    // The door's creak is a noise for him like any other; his own would turn him back to the door he
    // is going through, and he would never shut it behind him on a patrol.
    openingOwnDoor_ = true;
    door.Interact();
    openingOwnDoor_ = false;
}

// ---------------------------------------------------------------------------------------------
// The catch

void ZovBehaviour::AttackPlayer() {
    if (state_ == ZovState::ATTACK || state_ == ZovState::DEAD || onLadder || isTraversingOffMeshLink()) return;
    state_ = ZovState::ATTACK;
    StopAllRoutines();
    if (Gameplay::instance && Gameplay::instance->gameplayScene() == GameScene::BARRIO) {
        trappedPlayerOnBarrio = true;
        InteractableItemsManager::trappedPlayerOnBarrio = true;
    }
    if (player) player->OnStopChasingMusic();
    if (Gameplay::instance) Gameplay::instance->OnStartGetAttacked();
    attacking_ = StartCoroutine(Attacking());
}

// Stages the catch: bring a hidden player out, turn to him, move the camera, then wait. The wait
// ends when FinishedFreezingPlayer clears the flag.
Routine ZovBehaviour::Attacking() {
    isStopped = true;
    canMove = false;
    SimpleSmoothMouseLook* look = SimpleSmoothMouseLook::instance;
    if (player && player->isHidden && player->currentHiddingPlace) {
        HiddingPlaceBehaviour& place = *player->currentHiddingPlace;
        if (place.isHiddenHere) {
            // The player is moved before the enemy turns, so that the turn uses the new position.
            // The camera follows to the eyes, or it would stay inside the hiding place.
            if (place.enemiePositionToDiscover) player->transform().SetPosition(place.enemiePositionToDiscover->position());
            if (look && player->eyes) look->transform().SetPosition(player->eyes->position());
            place.isHiddenHere = false;
            player->currentHiddingPlace = nullptr;
        }
    }
    if (player) {
        const Vector3 toPlayer = Flat(player->transform().position() - transform().position());
        // On the same spot there is no direction to look in, so the rotation is kept.
        if (toPlayer.sqrMagnitude() > 1e-6f) transform().SetRotation(Quaternion::LookRotation(toPlayer.normalized()));
    }
    if (look) {
        look->LookZov();
        Transform* cameraPoint = standupState == StandUpState::CROUCH ? cameraPositionCatchPlayerCrouch.get()
                                                                      : cameraPositionCatchPlayer.get();
        if (cameraPoint) Tweens::Move(look->transform(), cameraPoint->position(), kCatchCameraTime);
    }
    SetAnimation(ZovAnimation::ATTACK);
    // From here LateUpdate turns the view to his eyes each frame, while the tween above moves the
    // camera.
    freezingPlayer_ = true;
    while (freezingPlayer_) co_await NextFrame();
    if (freezeParticles) freezeParticles->SetActive(false);
}

void ZovBehaviour::StartFreezeParticles() {
    // The bus is silenced first, so that the attack sound started next is not cut off with the
    // rest.
    AudioManager::Get().StopBus("ZOV");
    Voice("attack");
    if (!freezeParticles) return;
    freezeParticles->SetActive(true);
    for (ParticleSystem* particles : freezeParticles->GetComponentsInChildren<ParticleSystem>()) particles->Play();
}

void ZovBehaviour::FinishedFreezingPlayer() {
    if (!freezingPlayer_) return;  // only the catch's own attack reports one
    // Lowering the flag frees the view and lets Attacking finish. It also makes a second report
    // return early, so OnGetCatched runs once per catch.
    freezingPlayer_ = false;
    if (Gameplay::instance) Gameplay::instance->OnGetCatched();
}
