#pragma once
#include <string>

#include "engine/platform/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "src/core/ItemNames.h"

namespace engine {
class CharacterController;
class Transform;
class VehicleController;
class VirtualJoystick;
}  // namespace engine

class HiddingPlaceBehaviour;
class PuzleItemBehaviour;

// The first-person body of the player: turns the joystick (or the desktop axes) into movement of a
// character controller, stands and crouches, plays footsteps by surface, pushes light bodies and takes
// the player into and out of hiding places. One per run: a newer player replaces an older one.
class PlayerController : public engine::Component {
public:
    static inline PlayerController* instance = nullptr;

    // Posture and movement constants.
    static constexpr float kStepOffsetStandup = 0.35f;
    static constexpr float kStepOffsetCrawl = 0.25f;
    static constexpr float kPostureMove = 0.5f;
    static constexpr float kSpeedStandup = 4.f;
    static constexpr float kSpeedCrawl = 1.5f;
    static constexpr float kLadderSpeed = 2.f;
    // The rig closes this much of its distance to the eyes every 1/60 s: the same trail at any frame rate.
    static constexpr float kCameraFollowFactor = 0.2f;
    static constexpr float kItemToHandTime = 0.25f;
    static constexpr float kChaseCheckPeriod = 1.f;
    static constexpr int kChaseCheckLimit = 10;
    static constexpr float kEnemyFieldOfView = 60.f;
    static constexpr float kCeilingTestLength = 1.f;
    static constexpr float kDefaultThrowForce = 8.f;
    static constexpr float kDefaultThrowDistance = 10.f;
    static constexpr float kCrawlStepFactor = 0.5f;
    // Fraction of the joystick's travel that still counts as letting go: a resting thumb does not walk.
    static constexpr float kJoystickDeadZone = 0.1f;

    engine::Ref<engine::Transform> mainCam;   // scene data: the camera rig, which follows the eyes
    engine::Ref<engine::Transform> childCam;  // scene data: the camera proper
    engine::Ref<engine::CharacterController> controller;
    int techo = 0;                                // scene data: layer mask of what counts as a ceiling
    engine::Ref<engine::Transform> eyes;          // scene data
    engine::Ref<engine::Transform> feetPosition;  // scene data
    engine::Ref<engine::Transform> carryingItemPosition;  // scene data
    engine::Ref<HiddingPlaceBehaviour> currentHiddingPlace;
    bool canMove = false;
    // Touch controls, or keyboard and mouse: each platform starts with its own (F1 switches).
    bool mobileInput = engine::Application::touchIsDefault();
    bool standup = true;
    bool onLadder = false;
    bool onCar = false;
    bool jumping = false;
    bool isHidden = false;
    bool carryingItem = false;
    bool knowFollowedByEnemie = false;
    std::string lastSurfaceTag;
    float height_standup = 1.2f;
    float height_crawl = 0.4f;
    float height_eyes_standup = 1.1f;
    float height_eyes_crawl = 0.5f;
    float height_feet_standup = -0.6f;
    float height_feet_crawl = -0.15f;
    float distanceBetweenEyesAndFeet = 0.f;
    engine::AnimationCurve velocityByJoystickVertical;           // scene data
    engine::AnimationCurve velocityByJoystickHorizontal;         // scene data
    engine::AnimationCurve forceByDistance;                      // scene data
    float joystickMaxForce = 1.f;                                // scene data
    engine::Ref<engine::VehicleController> car;                  // scene data: the kart this map gives
    PuzleItemName travellingWithItemName = PuzleItemName::NONE;  // the item carried across a scene change
    float secondsWithoutKnowingEnemieChasing = 0.f;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    void InitializeOnStartGame();
    void InitializeOnStartScene();
    void OnFinalize();

    // The held item (taking, using and throwing it are the item hand's, src/items/PlayerHand.h).
    void SetPuzleItemNameInHand(PuzleItemName itemName);
    // Glides a taken item from where it lay to the hand point in kItemToHandTime, following the hand
    // as the player moves, then OnItemArriveToHand. A new glide replaces a running one.
    void ItemToHandRoutine(PuzleItemBehaviour& item);
    void StopItemToHand();
    bool itemGoingToHand() const { return itemToHand_.IsPlaying(); }
    void OnItemArriveToHand();

    // The impulse the held item gets when thrown from `itemPosition` (before the item's own
    // forceMultiplier): toward the point the view ray hit last, or 10 m ahead of the camera with
    // force 8 when it hit nothing.
    engine::Vector3 ThrowImpulse(engine::Vector3 itemPosition) const;

    void PlayStepSoundBySurface(float speed);
    // The footstep sound group of a surface tag, or "" for a silent surface.
    static const char* StepSoundGroup(const std::string& surfaceTag);

    void OnEnterHiddingPlace(HiddingPlaceBehaviour* place);
    void OnExitHiddingPlace(HiddingPlaceBehaviour* place);

    // Chase awareness: the player knows he is chased once he has seen the chasing enemy looking at
    // him; he forgets after the enemy gives up or after eleven one-second checks without seeing it.
    void CheckEnemieChasing();
    engine::Routine UpdateEnemieChasingState();
    void OnStartChasing();
    void OnFinishChasing();
    void OnStopChasingMusic();
    bool EnemieInFOV() const;
    float startChasingTime() const { return startChasingTime_; }

    // The player leaves the kart: it gets no more input.
    void StopCar();

    void UpdateStandUp(bool set);
    void SwitchStandUp();
    bool CanStandup() const;

    // The raw joystick input of a knob offset on a joystick whose travel (radius) is `travel` now and
    // `designedTravel` as the HUD lays it out: joystickMaxForce counts as input 1 on the designed
    // joystick, and the same fraction of the travel on one the joystick-size setting made smaller or
    // larger, so every size reaches full speed. Within the dead zone, zero.
    engine::Vector2 JoystickInput(engine::Vector2 knob, float travel, float designedTravel) const;

    // What the movement step read from the joystick or the axes last frame, after the curves.
    float lastSteering() const { return steering_; }
    float lastAccel() const { return accel_; }
    float currentMovementSpeed() const { return movementSpeed; }

    // How far the eyes are ahead of the camera rig while it trails them (walking), zero while the rig
    // is placed elsewhere (hidden, driving, a cut scene): reach is measured from the eyes.
    engine::Vector3 RigTrail() const;

    // The HUD's virtual joystick, when there is a HUD.
    static engine::VirtualJoystick* Joystick();
    static void ResetJoystick();

private:
    void MovementStep();
    engine::Vector2 RawInput() const;
    engine::Vector3 LookForward() const;
    engine::Vector3 LookPosition() const;
    void FollowEyes();

    float movementSpeed = 0.f;
    float gravity_factor = 9.8f;
    float pushItemsFactor = 0.1f;
    float pushZovFactor = 3.f;
    float steering_ = 0.f;
    float accel_ = 0.f;
    engine::Tween itemToHand_;
    engine::RoutineId chaseCheck_;
    float startChasingTime_ = 0.f;
};
