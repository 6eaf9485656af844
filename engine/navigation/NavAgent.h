#pragma once
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavPath.h"

namespace engine {

class CharacterController;
class GameObject;

// The off-mesh link an agent is crossing.
struct NavLinkTraversal {
    Vector3 start;  // where the agent set off
    Vector3 end;    // where it must arrive
    int link = -1;
    bool reverse = false;
    GameObject* object = nullptr;  // the link's object in the scene (the ladder), when found
};

// A character that walks the navigation mesh of the active scene toward `destination`. While `autoRepath`
// is on it plans a path by itself: whenever the destination moves, whenever a cut or link opens or
// closes, and every `repathRate` seconds. It follows the path's corners at `maxSpeed` through the
// CharacterController on its object, turns toward where it goes, crosses off-mesh links and reports,
// through virtual hooks a subclass overrides:
//   OnPathComplete(path)   each planned path, valid or failed (a failed one leaves the agent standing);
//   OnTargetReached()      once per arrival: when the end of the path comes within endReachedDistance,
//                          again only for a new destination or after the agent was stopped and set going;
//   TraverseOffMeshLink()  the crossing of a link (by default a straight move to its far end);
//   FinalizeMovement()     each step's new position and rotation (by default applied to the controller).
// The agent's feet are its transform's position. A subclass that overrides Awake, OnDisable or Update
// calls the agent's own first.
class NavAgent : public Component {
public:
    static constexpr float kNoDestination = std::numeric_limits<float>::infinity();

    // Scene data.
    float maxSpeed = 1.f;             // metres per second
    float endReachedDistance = 0.2f;  // metres from the end of the path that count as there
    float rotationSpeed = 360.f;      // degrees per second
    float repathRate = 0.5f;          // seconds between automatic re-plans
    bool canMove = true;              // false: plans, but does not move
    bool isStopped = false;           // true: keeps the path, but stands still
    bool autoRepath = true;           // plan by itself when the destination moves and every repathRate
    bool updateRotation = true;       // turn the body toward the way it goes
    bool acceptPartialPath = false;   // a destination that cannot be reached: walk as near as possible instead of failing
    bool useGravity = true;           // with a controller: fall onto the ground
    Vector3 destination{kNoDestination, kNoDestination, kNoDestination};

    bool hasDestination() const;
    // Plans toward `destination` at this agent's next update.
    void SearchPath();
    // Follows `path` now (a failed one stops the agent), as if it had been planned; reports it.
    void SetPath(const NavPath& path);
    // Forgets the path and ends a link crossing where the agent is; it stands until the next plan.
    void ClearPath();
    // Puts the feet at `position` at once (ending any link crossing); the path is re-planned from there.
    void Teleport(Vector3 position);

    Vector3 position() const;  // the feet
    // The CharacterController on the agent's object that its steps go through, if any.
    CharacterController* controller() const;
    Vector3 velocity() const { return velocity_; }
    bool pathPending() const { return searchRequested_; }
    bool hasPath() const { return hasPath_; }
    const NavPath& path() const { return path_; }
    NavPathStatus lastPathStatus() const { return lastStatus_; }
    bool reachedEndOfPath() const { return reachedEndOfPath_; }
    // At the end of a complete path (a partial one ends short of the destination).
    bool reachedDestination() const { return reachedEndOfPath_ && path_.complete(); }
    // Metres left along the path (0 without one).
    float remainingDistance() const;
    // The corner the agent is heading for: the next corner of the path, the far end of a link while
    // crossing it, or its own feet when it has no path.
    Vector3 steeringTarget() const;
    bool isTraversingOffMeshLink() const { return traversing_; }
    // No off-mesh link lies ahead on the path: this part ends at the destination.
    bool isLastPartOfPath() const;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

protected:
    virtual void OnPathComplete(const NavPath& path);
    virtual void OnTargetReached();
    // Moves the agent from link.start to link.end; the agent waits for it to end before walking on. The
    // default moves the feet straight there at maxSpeed (pausing while it may not move), turning toward
    // the far end when updateRotation is on.
    virtual Routine TraverseOffMeshLink(NavLinkTraversal link);
    // Applies one step: through the CharacterController when the object has one (collisions and steps
    // apply), else by placing the transform.
    virtual void FinalizeMovement(Vector3 nextPosition, Quaternion nextRotation);
    // Moves the feet by `delta` regardless of the path (for a subclass's own link crossing): the
    // controller's Move, or the transform without one.
    void MoveBody(Vector3 delta);


private:
    void Plan();
    void Adopt(const NavPath& path);
    void FollowPath(float deltaTime);
    void StartTraversal();
    void EndTraversal();
    Routine RunTraversal(NavLinkTraversal link);
    Quaternion TurnToward(Vector3 direction, float deltaTime) const;
    float RemainingInPart() const;

    mutable Ref<CharacterController> controller_;
    NavPath path_;
    bool hasPath_ = false;
    int part_ = 0;    // index into path_.parts
    int corner_ = 1;  // index into the part's corners: the one being walked to
    NavPathStatus lastStatus_ = NavPathStatus::Failed;
    bool searchRequested_ = false;
    bool reachedEndOfPath_ = false;
    bool targetReported_ = false;
    Vector3 reportedFor_{kNoDestination, kNoDestination, kNoDestination};
    Vector3 plannedFor_{kNoDestination, kNoDestination, kNoDestination};
    float lastPlanTime_ = -1e9f;
    bool traversing_ = false;
    RoutineId traversal_;
    bool wasMoving_ = true;
    unsigned pathGeneration_ = 0;
    unsigned plannedVersion_ = 0;  // Navigation::version() the path was planned on  // counts adopted paths: a report or crossing can tell it was replaced
    Vector3 linkEnd_;
    Vector3 velocity_;
};

}  // namespace engine
