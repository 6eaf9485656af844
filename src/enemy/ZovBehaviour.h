#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavAgent.h"
#include "src/core/GameEvent.h"
#include "src/enemy/ZovState.h"

namespace engine {
class Animator;
class CharacterController;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

class ContainerBehaviour;
class LadderTriggerBehaviour;
class PlayerController;
class WaypointBehaviour;
class WayPointsZoneBehaviour;

// One bone of the enemy's ragdoll and the pose it has while animated.
struct RagDollItem {
    engine::Ref<engine::Rigidbody> rb;  // scene data
    engine::Vector3 localpos;
    engine::Vector3 localeuler;
    bool head = false;  // scene data
};

// The enemy. A path-finding agent that patrols the map's zones, idles, looks around and sleeps at
// waypoints, follows what it hears and whom it sees, opens doors, crouches under low things, climbs
// ladders and catches the player. It thinks every timeEachIAUpdate seconds; its senses are in
// ZovBehaviourSenses.cpp. One per run: a newer enemy replaces an older one; it is inactive while no
// gameplay scene needs it.
class ZovBehaviour : public engine::NavAgent {
public:
    static inline ZovBehaviour* instance = nullptr;
    // Milliseconds spent in his update, thinks and catch hold since a benchmark last cleared it
    // (counted only while engine::CostMeter is enabled).
    static inline double costMs = 0.0;

    // Sight and hearing.
    static constexpr float kSightTargetDrop = 0.1f;   // metres below the player's eyes
    static constexpr float kFieldOfView = 90.f;       // degrees either side of the eyes' forward
    static constexpr float kCloseCheckOffset = 0.15f;  // the close rays start this far left and right
    static constexpr float kCloseCheckDrop = 0.3f;
    static constexpr float kCloseCheckLength = 1.8f;
    static constexpr float kKartSightRise = 0.3f;  // the sight target above a driven kart's origin
    static constexpr float kNoiseReachClamp = 50.f;
    static constexpr float kNoiseDecay = 3.5f;  // per second
    static constexpr float kNoiseCeiling = 40.f;
    static constexpr float kRagdollSeconds = 60.f;
    static constexpr float kRecoveryGroundRay = 1.f;
    static constexpr float kPushStrength = 0.15f;
    static constexpr float kKartPainSpeed = 6.f;
    static constexpr float kKartFellSpeed = 12.f;
    // Catch ranges.
    static constexpr float kCatchRange = 1.5f;
    static constexpr float kCatchRangeDriving = 1.7f;
    // Posture.
    static constexpr float kPostureLock = 2.f;
    static constexpr float kCrouchHeight = 0.4f;
    static constexpr float kStandHeight = 1.55f;

    ZovAnimation animState = ZovAnimation::NONE;
    StandUpState standupState = StandUpState::STANDUP;
    ZovTarget lastTarget = ZovTarget::NONE;
    engine::Ref<LadderTriggerBehaviour> lastLadder;
    bool onLadder = false;
    bool trappedPlayerOnBarrio = false;
    std::vector<RagDollItem> ragdollJoints;  // scene data
    engine::Vector3 targetPosition;
    engine::Vector3 lastNoisePosition;
    engine::Ref<WayPointsZoneBehaviour> currentZone;
    engine::Ref<engine::Transform> eyesTrans;                        // scene data
    engine::Ref<engine::Transform> cameraPositionCatchPlayer;        // scene data
    engine::Ref<engine::Transform> cameraPositionCatchPlayerCrouch;  // scene data
    engine::Ref<engine::GameObject> freezeParticles;                 // scene data
    engine::Ref<ContainerBehaviour> lastDoor;
    int layersToCheckifSeePlayer = 0;  // scene data
    int layersToCheckDoors = 0;        // scene data
    float distanceToPlayer = 0.f;
    float lastTimeSeenPlayer = -20.f;
    float distanceToSeePlayer = 10.f;  // scene data
    float timeEachIAUpdate = 0.2f;     // scene data
    float currentNoiseSum = 0.f;
    float sleepTime = 40.f;
    float predictionTime = 2.f;
    bool canSeePlayer = false;
    bool sawPlayerHiding = false;
    bool playerInFov = false;
    bool openingDoor = false;
    bool needChangeState = false;
    bool ghost = false;
    bool logs = false;  // scene data
    bool canChangeStandupState = true;
    std::string lastSurface;
    PlayerController* player = nullptr;
    engine::Ref<WaypointBehaviour> lastWaypoint;
    std::string lastColliderName;

    ZovState state() const { return state_; }
    void SetState(ZovState s) { state_ = s; }
    bool freezingPlayer() const { return freezingPlayer_; }
    const std::string& lastIdle() const { return lastIdle_; }

    // Lifecycle.
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    // The state machine.
    void ResetZov();
    void ChangeState(ZovState newState);
    void StartRandomWay();
    engine::Routine DoingIA();
    void IA();
    void SetAnimation(ZovAnimation newAnimation, bool forceAnimation = false);
    bool NeedCrawl() const;
    void CanChangeStandupState();
    void CheckDoorInFront();
    engine::Routine OpeningDoor();
    void AttackPlayer();
    engine::Routine Attacking();
    void StartFreezeParticles();
    void FinishedFreezingPlayer();
    void FinishIdle();
    void FinishLookingAround();
    void FinishSleeping();
    void MoveAfterSleep();
    void FinishHit();
    void MoveAfterHit();
    void SnoreSound();
    void StartFollowingLastSeenPosition();
    void BlockZov();
    void DestroyClone();
    // Stops every routine and delayed call of the enemy (thinking and noise decay included).
    void StopAllRoutines();
    // The placement's parking: no re-planning, no movement, nothing running, object inactive.
    void Park();

    // Senses and reactions.
    bool CanSeePlayer() const;
    bool PlayerInFOV() const;
    bool CanAttackPlayerDoubleCheck() const;
    void AddNoise(engine::Vector3 n, float distance, const std::string& tag);
    void NoiseBySurface(const std::string& surface, float distance);
    engine::Routine NoiseRoutine();
    void OnSawPlayerHidding();
    void OnEnterHiddingPlace();
    void OnGetHit(const std::string& tag);
    void OnGetBodyHit();
    void StartRagdoll();
    void FinishRagDoll(float seconds);
    void RestoreFromDead();
    void UpdateRagDollInfo();
    void SetPlayerCollisionWithBones(bool collision);
    void PlayStepSound();
    void OnEnterNewZone(WayPointsZoneBehaviour& newZone);
    void OnPlayerChangedZone(WayPointsZoneBehaviour* newZone);
    // A kart hit him at `speed` (m/s): while the player drives, above kKartFellSpeed he falls as a
    // ragdoll; otherwise above kKartPainSpeed he cries out.
    void OnKartImpact(float speed);

protected:
    void OnPathComplete(const engine::NavPath& path) override;
    void OnTargetReached() override;
    void FinalizeMovement(engine::Vector3 nextPosition, engine::Quaternion nextRotation) override;

private:
    // Where the player is for the senses: the feet and the eyes (his body when the point is missing).
    engine::Vector3 PlayerFeet() const;
    engine::Vector3 PlayerEyes() const;
    engine::Vector3 EyesPosition() const;
    engine::Vector3 OnPlayersBody(engine::Vector3 point) const;
    // The kart the player drives, when he drives one; what the enemy chases then.
    const engine::Transform* DrivenKart() const;
    engine::Vector3 ChaseTarget() const;
    // The player stands in a zone the enemy may not enter: he is neither seen nor caught there.
    bool PlayerOutOfReach() const;
    bool RayHitsPlayer(engine::Vector3 from, engine::Vector3 to, float length) const;
    void Voice(const char* group) const;
    void Log(const std::string& line) const;
    void SetDestinationFor(ZovState requested, engine::Vector3 where);
    void CancelDoorSequence();
    void RunEntryActions(ZovState newState);
    void ApplyShape();
    ZovAnimation ChaseAnimation(bool normalWalksFast) const;
    engine::Routine RagdollTimer(float seconds);
    void EnableController(bool on);
    void InteractWithOwnDoor(ContainerBehaviour& door);
    void SetBonesSimulated(bool simulated);

    ZovState state_ = ZovState::NONE;
    bool freezingPlayer_ = false;
    bool openingOwnDoor_ = false;  // his own door's noise is not news to him
    std::string lastHitTag_;
    std::string lastIdle_ = "idle1";
    engine::Ref<engine::Animator> anim_;
    engine::Ref<engine::CharacterController> controller_;
    engine::RoutineId thinking_, noiseDecay_, doorSequence_, attacking_, ragdollTimer_;
    GameEventSubscription noiseHeard_;
};
