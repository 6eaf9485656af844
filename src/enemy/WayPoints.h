#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/enemy/ZovState.h"

class ContainerBehaviour;
class InteractableItem;
class WayPointsZoneBehaviour;

// A point of a patrol zone, a child of the zone's object. The enemy takes `state` when it reaches it.
class WaypointBehaviour : public engine::Component {
public:
    ZovState state = ZovState::IDLE;  // scene data

    // Joins the zone on the parent object, if there is one.
    void Awake() override;
};

// A trigger volume of the map holding waypoints and the zones reachable from it. Entering it makes it
// the player's zone; the subclasses close it to the enemy behind doors, hatches and puzzles.
class WayPointsZoneBehaviour : public engine::Component {
public:
    std::vector<engine::Ref<WaypointBehaviour>> wps;                 // filled by the waypoints
    std::vector<engine::Ref<WayPointsZoneBehaviour>> connectedZones;  // scene data
    bool seeConnectedZones = false;                                  // scene data: editing aid only

    void AddWaypoint(WaypointBehaviour& wp);
    // A waypoint drawn uniformly among this zone's, never the enemy's `lastWaypoint` when another
    // exists; `lastWaypoint` itself when nothing else is left (so a one-point zone keeps its point).
    WaypointBehaviour* GetRandomWayPoint(WaypointBehaviour* lastWaypoint) const;
    // Whether the enemy may patrol here and see or catch the player inside.
    virtual bool IsAccesible() const { return true; }
    virtual void OnPlayerEntered() {}

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

// The room the player starts in: the enemy never goes there.
class WayPointsStartRoomZone : public WayPointsZoneBehaviour {
public:
    bool IsAccesible() const override { return false; }
};

// Behind one door: closed to the enemy while that door is locked.
class WayPointsZoneLocked : public WayPointsZoneBehaviour {
public:
    engine::Ref<ContainerBehaviour> door;  // scene data
    bool IsAccesible() const override;
    void Start() override;
};

class WayPointsZoneSecretary : public WayPointsZoneBehaviour {
public:
    engine::Ref<ContainerBehaviour> door;  // scene data
    bool IsAccesible() const override;
    void Start() override;
};

// The shop has three ways in: open to the enemy while any of them is unlocked.
class WayPointsZoneStore : public WayPointsZoneBehaviour {
public:
    engine::Ref<ContainerBehaviour> door;   // scene data
    engine::Ref<ContainerBehaviour> door2;  // scene data
    engine::Ref<ContainerBehaviour> door3;  // scene data
    bool IsAccesible() const override;
    void Start() override;
};

// Behind a hatch: open to the enemy once the hatch has been opened (its interaction is used up).
class WayPointsZoneLockedByCompuerta : public WayPointsZoneBehaviour {
public:
    engine::Ref<InteractableItem> door;  // scene data: the hatch
    bool IsAccesible() const override;
    void Start() override;
};

// The works site: open to the enemy once the crane has been started.
class WayPointsZoneLockedByObras : public WayPointsZoneBehaviour {
public:
    bool IsAccesible() const override;
};

// The first entry of the player switches the enemy on, unless the tutorial is running.
class WayPointsZoneEnableZov : public WayPointsZoneBehaviour {
public:
    engine::Ref<ContainerBehaviour> door;  // scene data (kept for the map data; not read)
    bool zovEnabled = false;
    void OnPlayerEntered() override;
};

// The zone the player's body last entered. It belongs with the player controller (its currentZone);
// it lives here because the player knows nothing of zones.
class PlayerZones {
public:
    static WayPointsZoneBehaviour* currentZone() { return currentZone_.get(); }
    // The player entered `zone`: it becomes the current one and hears about it.
    static void OnEnterNewZone(WayPointsZoneBehaviour& zone);
    // The scene start puts the player in his start zone without entering it.
    static void SetCurrentZone(WayPointsZoneBehaviour* zone) { currentZone_ = zone; }

private:
    static inline engine::Ref<WayPointsZoneBehaviour> currentZone_;
};
