/*
 * Walks a game object along paths from Navigation. Update decides whether to plan, Plan and
 * SetPath hand their result to Adopt, and FollowPath then moves through the corners of the current
 * part. When a part ends and another follows, a coroutine crosses the link, and Update neither
 * plans nor follows until it ends. part_ and corner_ index into path_ and must be reset with it,
 * while pathGeneration_ lets code that resumes after a callback or a wait notice that the path was
 * replaced.
 */
#include "engine/navigation/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/CharacterController.h"

namespace engine {
namespace {

constexpr float kCornerReached = 0.05f;    // metres, seen from above: a corner closer than this is passed
constexpr float kDestinationMoved = 0.1f;  // metres a destination must move to be a new one
constexpr float kFallSpeed = 9.8f;         // metres per second, straight down, while useGravity

// A position with a NaN or infinite component stands for "none" throughout this class.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Ignores height, so an agent whose origin sits above the path can still reach a corner.
float FlatDistance(Vector3 a, Vector3 b) {
    const float x = b.x - a.x, z = b.z - a.z;
    return std::sqrt(x * x + z * z);
}

}  // namespace

bool NavAgent::hasDestination() const { return Finite(destination); }

// Only raises a flag: the next Update with a destination and no link crossing does the search,
// even with autoRepath off. Repeated calls before then cost one search.
void NavAgent::SearchPath() { searchRequested_ = true; }

Vector3 NavAgent::position() const { return transform().position(); }

void NavAgent::Awake() { controller_ = GetComponent<CharacterController>(); }

CharacterController* NavAgent::controller() const {
    if (!controller_) controller_ = GetComponent<CharacterController>();  // added after the agent
    return controller_.get();
}

void NavAgent::OnDisable() {
    // Routines stop with the component, a link crossing with them: start over from wherever we stand.
    ClearPath();
}

// Safe to call with no crossing under way; the routine is stopped only if it is still running.
void NavAgent::EndTraversal() {
    if (!traversing_) return;
    traversing_ = false;
    if (IsRunning(traversal_)) StopCoroutine(traversal_);
    traversal_ = RoutineId{};
}

// Raising the generation tells FollowPath and RunTraversal that their path is gone. corner_
// restarts at 1 because corner 0 is where a part begins and FollowPath reads corner_ - 1. The
// arrival report and any pending search request are kept.
void NavAgent::ClearPath() {
    EndTraversal();
    ++pathGeneration_;
    path_ = NavPath{};
    hasPath_ = false;
    part_ = 0;
    corner_ = 1;
    reachedEndOfPath_ = false;
    velocity_ = Vector3::zero();
}

// Sets the transform directly rather than moving the controller, then drops the path, which
// started from the old place.
void NavAgent::Teleport(Vector3 position) {
    transform().SetPosition(position);
    ClearPath();
    if (hasDestination()) searchRequested_ = true;
}

void NavAgent::Update() {
    const bool moving = canMove && !isStopped;
    if (moving && !wasMoving_) targetReported_ = false;  // a stopped agent set going again may arrive again
    wasMoving_ = moving;
    if (traversing_ && !IsRunning(traversal_)) {
        // The crossing was stopped from outside (a subclass stopping all its routines): stand where it
        // left us and plan again from there.
        traversing_ = false;
        ClearPath();
        if (hasDestination()) searchRequested_ = true;
    }
    if (!traversing_ && hasDestination()) {
        // Compares with the destination last planned for, not last frame's, so slow drift adds up:
        // 0.04 m per frame triggers on the third frame, at 0.12 m.
        const bool moved = !Finite(plannedFor_) || Vector3::Distance(destination, plannedFor_) > kDestinationMoved;
        const Navigation* navigation = Navigation::Find();
        const bool meshChanged = navigation && navigation->version() != plannedVersion_;
        // An explicit request bypasses autoRepath; the other reasons need it.
        if (searchRequested_ || (autoRepath && (moved || meshChanged || Time::time - lastPlanTime_ >= repathRate)))
            Plan();
    }
    if (!traversing_) FollowPath(Time::deltaTime);
}

// The request, time and destination are recorded before searching, so a failed search also waits
// for repathRate instead of repeating every frame.
void NavAgent::Plan() {
    searchRequested_ = false;
    lastPlanTime_ = Time::time;
    // Re-arms the arrival report only for a new destination, so periodic replanning to the same
    // place does not report again.
    if (!Finite(reportedFor_) || Vector3::Distance(destination, reportedFor_) > kDestinationMoved) targetReported_ = false;
    plannedFor_ = destination;
    NavPath planned = Navigation::Get().FindPath(position(), destination);
    // Read after the search, so a version change made during it does not trigger another plan.
    plannedVersion_ = Navigation::Get().version();
    // Changed before Adopt, so lastStatus_ and OnPathComplete see the failure too.
    if (planned.status == NavPathStatus::Partial && !acceptPartialPath) {
        planned.status = NavPathStatus::Failed;
        planned.error = "the destination cannot be reached";
    }
    Adopt(planned);
}

// Takes over a path computed elsewhere. With autoRepath on, a destination more than 0.1 m from
// path.requestedEnd makes the next planning check replace it.
void NavAgent::SetPath(const NavPath& path) {
    searchRequested_ = false;
    lastPlanTime_ = Time::time;
    plannedFor_ = path.requestedEnd;
    if (const Navigation* navigation = Navigation::Find()) plannedVersion_ = navigation->version();
    if (!Finite(reportedFor_) || Vector3::Distance(path.requestedEnd, reportedFor_) > kDestinationMoved)
        targetReported_ = false;
    Adopt(path);
}

void NavAgent::Adopt(const NavPath& path) {
    ClearPath();
    ++pathGeneration_;
    lastStatus_ = path.status;
    path_ = path;
    // The other methods index path_.parts only after checking this flag, so an empty path must
    // leave it false.
    hasPath_ = path.valid() && !path.parts.empty();
    // Comes last so that the callback sees the new state; it runs for failed paths as well.
    OnPathComplete(path_);
}

void NavAgent::OnPathComplete(const NavPath&) {}

void NavAgent::OnTargetReached() {}

// Needs hasPath_. The leg to the current corner is measured flat and later legs in 3D: 2 m to the
// corner plus a 3 m leg gives 5.
float NavAgent::RemainingInPart() const {
    const std::vector<Vector3>& corners = path_.parts[static_cast<size_t>(part_)].corners;
    float remaining = FlatDistance(position(), corners[static_cast<size_t>(corner_)]);
    for (size_t i = static_cast<size_t>(corner_) + 1; i < corners.size(); ++i)
        remaining += Vector3::Distance(corners[i - 1], corners[i]);
    return remaining;
}

// During a crossing, the current part counts as the straight line to the link's end; later parts
// add their full corner-to-corner length, links included.
float NavAgent::remainingDistance() const {
    if (!hasPath_) return 0.f;
    if (traversing_) {
        float remaining = Vector3::Distance(position(), linkEnd_);
        for (size_t p = static_cast<size_t>(part_) + 1; p < path_.parts.size(); ++p) {
            const auto& c = path_.parts[p].corners;
            for (size_t i = 1; i < c.size(); ++i) remaining += Vector3::Distance(c[i - 1], c[i]);
        }
        return remaining;
    }
    float remaining = RemainingInPart();
    for (size_t p = static_cast<size_t>(part_) + 1; p < path_.parts.size(); ++p) {
        const auto& c = path_.parts[p].corners;
        for (size_t i = 1; i < c.size(); ++i) remaining += Vector3::Distance(c[i - 1], c[i]);
    }
    return remaining;
}

Vector3 NavAgent::steeringTarget() const {
    if (traversing_) return linkEnd_;
    if (!hasPath_) return position();
    return path_.parts[static_cast<size_t>(part_)].corners[static_cast<size_t>(corner_)];
}

bool NavAgent::isLastPartOfPath() const {
    if (!hasPath_) return true;
    for (size_t p = static_cast<size_t>(part_) + 1; p < path_.parts.size(); ++p)
        if (path_.parts[p].kind == NavPathPart::Kind::Link) return false;
    // During a crossing part_ is the link itself, which the loop above does not examine.
    return !traversing_;
}

// Flattens the direction so the agent stays upright, and keeps the current rotation when almost
// nothing is left, as on a vertical ladder. A rotationSpeed of 360 over 0.02 s allows 7.2 degrees.
Quaternion NavAgent::TurnToward(Vector3 direction, float deltaTime) const {
    const Quaternion current = transform().rotation();
    direction.y = 0.f;
    if (!updateRotation || direction.sqrMagnitude() < 1e-8f) return current;
    return Quaternion::RotateTowards(current, Quaternion::LookRotation(direction), rotationSpeed * deltaTime);
}

void NavAgent::FollowPath(float deltaTime) {
    // Cleared first so that each early return below reports a standing agent.
    velocity_ = Vector3::zero();
    if (!hasPath_) {
        reachedEndOfPath_ = false;
        return;
    }
    const Vector3 here = position();
    const std::vector<Vector3>& corners = path_.parts[static_cast<size_t>(part_)].corners;
    const int lastCorner = static_cast<int>(corners.size()) - 1;
    while (corner_ < lastCorner && FlatDistance(here, corners[static_cast<size_t>(corner_)]) < kCornerReached) ++corner_;

    // Tested before the movement checks, so a stopped agent already within range still reports
    // arrival.
    reachedEndOfPath_ = isLastPartOfPath() && RemainingInPart() <= endReachedDistance;
    if (reachedEndOfPath_ && !targetReported_) {
        targetReported_ = true;
        reportedFor_ = destination;
        // corners refers into path_, so it may be used after the callback only if the path was not
        // replaced.
        const unsigned generation = pathGeneration_;
        OnTargetReached();
        if (generation != pathGeneration_ || !hasPath_) return;  // the report planned anew
    }
    if (!canMove || isStopped || reachedEndOfPath_ || deltaTime <= 0.f) return;

    const Vector3 target = corners[static_cast<size_t>(corner_)];
    const float distance = FlatDistance(here, target);
    // The part after a walked one is crossed as a link; with none left, the agent just stands
    // here.
    if (corner_ == lastCorner && distance < kCornerReached) {
        if (static_cast<size_t>(part_) + 1 < path_.parts.size()) StartTraversal();
        return;
    }
    Vector3 flat{target.x - here.x, 0.f, target.z - here.z};
    flat = flat * (1.f / std::max(distance, 1e-6f));
    // Never steps past the corner: 5 m/s over 0.02 s allows 0.1 m, but a corner 0.06 m away limits
    // it to 0.06. The rest of the frame is not carried over.
    const float step = std::min(maxSpeed * deltaTime, distance);
    Vector3 next = here + flat * step;
    if (controller()) {
        if (useGravity) next.y -= kFallSpeed * deltaTime;
    } else {
        // No body to stand on the ground: follow the path's own heights.
        const Vector3 from = corners[static_cast<size_t>(corner_ - 1)];
        const float span = FlatDistance(from, target);
        // The share of the leg covered after this step: span 4, distance 3 and step 0.5 give 1 -
        // 2.5 / 4 = 0.375. It is clamped below because an agent off the leg can be farther away
        // than its span.
        const float t = span > 1e-6f ? 1.f - (distance - step) / span : 1.f;
        next.y = from.y + (target.y - from.y) * std::clamp(t, 0.f, 1.f);
    }
    FinalizeMovement(next, TurnToward(flat, deltaTime));
    // Measured from the position actually reached, so a blocked move shows as a lower speed.
    velocity_ = (position() - here) / deltaTime;
}

void NavAgent::MoveBody(Vector3 delta) {
    CharacterController* controller = this->controller();
    if (controller && controller->isActiveAndEnabled()) {
        controller->Move(delta);
        return;
    }
    transform().SetPosition(transform().position() + delta);
}

// Converts the target into a displacement because MoveBody passes a delta to the controller.
void NavAgent::FinalizeMovement(Vector3 nextPosition, Quaternion nextRotation) {
    MoveBody(nextPosition - position());
    transform().SetRotation(nextRotation);
}

void NavAgent::StartTraversal() {
    ++part_;
    corner_ = 1;
    const NavPathPart& link = path_.parts[static_cast<size_t>(part_)];
    NavLinkTraversal traversal;
    traversal.start = position();
    traversal.end = link.corners.back();
    traversal.link = link.link;
    traversal.reverse = link.reverse;
    traversal.object = Navigation::Get().LinkObject(link.link);
    // Set before the coroutine starts, because RunTraversal clears it; setting it afterwards could
    // leave it stuck if the routine finished at once.
    traversing_ = true;
    linkEnd_ = traversal.end;
    traversal_ = StartCoroutine(RunTraversal(traversal));
}

// Takes the link by value because the coroutine outlives the local variable in StartTraversal.
Routine NavAgent::RunTraversal(NavLinkTraversal link) {
    const unsigned generation = pathGeneration_;
    co_await TraverseOffMeshLink(link);
    traversing_ = false;
    if (generation != pathGeneration_ || !hasPath_) co_return;
    // If the link ends the path, part_ stays on it and FollowPath handles arrival at its last
    // corner.
    if (static_cast<size_t>(part_) + 1 < path_.parts.size()) {
        ++part_;
        corner_ = 1;
    }
}

Routine NavAgent::TraverseOffMeshLink(NavLinkTraversal link) {
    for (;;) {
        if (canMove && !isStopped) {
            const Vector3 here = position();
            const Vector3 toEnd = link.end - here;
            const float distance = toEnd.magnitude();
            // Also keeps the division by distance below away from zero.
            if (distance < 1e-3f) break;
            // The floor of 0.1 m/s lets a crossing finish even when maxSpeed is 0.
            const float step = std::max(maxSpeed, 0.1f) * Time::deltaTime;
            // Straight through the air: a ladder's rungs and the edge of the floor above are no walls here.
            transform().SetPosition(distance <= step ? link.end : here + toEnd * (step / distance));
            if (updateRotation) transform().SetRotation(TurnToward(toEnd, Time::deltaTime));
        }
        // Outside the condition above, so a paused agent still yields each frame instead of
        // looping forever.
        co_await NextFrame();
    }
}

}  // namespace engine
