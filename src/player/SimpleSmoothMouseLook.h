#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
class Transform;
struct PointerEventData;
}  // namespace engine

class HiddingPlaceBehaviour;

// The first-person look: a rig standing at the player's eyes that turns toward a desired yaw and
// pitch and turns the player's body to the same yaw. Drags on the look zone (or the mouse on desktop
// input) change the desired angles, scaled by the sensitivity setting. Hiding places, animation
// actions and the enemy's catch take the view over for a while. One per run.
class SimpleSmoothMouseLook : public engine::Component {
public:
    static inline SimpleSmoothMouseLook* instance = nullptr;

    static constexpr float kPitchLimit = 88.f;
    static constexpr float kSmoothing = 20.f;  // rotation lerp factor per second
    static constexpr float kMouseAxisScale = 25.f;
    static constexpr float kTutorialLookDelay = 1.f;
    // A drag turns by its length, not by how many frames it took: each unit of drag counts one frame
    // of this length, so the sensitivity means what it meant at 60 frames a second.
    static constexpr float kDragFrameTime = 1.f / 60.f;

    float sensivityValue = 15.f;            // degrees per unit of drag per second, at 60 frames a second
    engine::Ref<engine::Transform> player;  // scene data: the player's body
    engine::Ref<engine::Transform> camTransform;  // scene data: what turns with the view
    float desiredX = 0.f;
    float desiredY = 0.f;
    bool canLook = true;
    bool invertY = false;  // scene data
    engine::Ref<engine::Camera> mCam;
    // Kept in the scene data; the pitch limit is the fixed ±88 degrees.
    float maxX = 0.f, minX = 0.f, minY = 0.f, maxY = 0.f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void UpdateSensibility();
    void Initialize();
    // `delta` in the look zone's canvas units (reference-resolution pixels) or, on desktop input,
    // the mouse axes; a non-finite delta is ignored.
    void DoOrbit(engine::Vector2 delta, bool pc);
    void OnStartOrbit(const engine::PointerEventData& data);
    void OnLookAroundOnTutorial();
    void OnFinishOrbit(engine::Vector2 delta);
    void OnEnterHiddingPlace(HiddingPlaceBehaviour* place);
    void OnExitHiddingPlace(HiddingPlaceBehaviour* place);
    void OnEndAnimationAction(engine::Transform& t);
    void StartCamera();
    // Driving: the body rides the kart (collider off) at its seat, the view sits at its camera mount
    // facing ahead; leaving puts the body beside it and the view level along the kart's heading.
    void StartKart(engine::Transform& kart, engine::Transform& playerPosition, engine::Transform& camPosition);
    void LeaveKart(engine::Transform& kart, engine::Transform& playerPosition);
    // The enemy's catch: the view is taken from the player and held on the enemy's eyes.
    void LookZov();

    bool isDragging() const { return draging; }
    // The transform whose forward is the view direction (camTransform, else the rig).
    engine::Transform& viewTransform() const;

    // An angle of [0, 360) as (-180, 180], the way the view reads the rig after an animation action.
    static float SignedAngle(float degrees);

private:
    bool draging = false;
    bool lookTutorialDone = false;
};
