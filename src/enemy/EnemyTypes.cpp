#include "src/enemy/EnemyTypes.h"

#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Probes.h"
#include "engine/serialize/TypeRegistry.h"
#include "src/enemy/WayPoints.h"
#include "src/enemy/ZovState.h"

using namespace engine;

namespace {

void RegisterZones() {
    TypeRegistry::Enum<ZovState>("ZovState", ZovStateNames().entries());
    TypeRegistry::Component<WaypointBehaviour>("WaypointBehaviour").Field("state", &WaypointBehaviour::state);
    TypeRegistry::Component<WayPointsZoneBehaviour>("WayPointsZoneBehaviour")
        .Field("connectedZones", &WayPointsZoneBehaviour::connectedZones)
        .Field("seeConnectedZones", &WayPointsZoneBehaviour::seeConnectedZones);
    TypeRegistry::Component<WayPointsStartRoomZone>("WayPointsStartRoomZone").Base<WayPointsZoneBehaviour>();
    TypeRegistry::Component<WayPointsZoneLocked>("WayPointsZoneLocked")
        .Base<WayPointsZoneBehaviour>()
        .Field("door", &WayPointsZoneLocked::door);
    TypeRegistry::Component<WayPointsZoneSecretary>("WayPointsZoneSecretary")
        .Base<WayPointsZoneBehaviour>()
        .Field("door", &WayPointsZoneSecretary::door);
    TypeRegistry::Component<WayPointsZoneStore>("WayPointsZoneStore")
        .Base<WayPointsZoneBehaviour>()
        .Field("door", &WayPointsZoneStore::door)
        .Field("door2", &WayPointsZoneStore::door2)
        .Field("door3", &WayPointsZoneStore::door3);
    TypeRegistry::Component<WayPointsZoneLockedByCompuerta>("WayPointsZoneLockedByCompuerta")
        .Base<WayPointsZoneBehaviour>()
        .Field("door", &WayPointsZoneLockedByCompuerta::door);
    TypeRegistry::Component<WayPointsZoneLockedByObras>("WayPointsZoneLockedByObras").Base<WayPointsZoneBehaviour>();
    TypeRegistry::Component<WayPointsZoneEnableZov>("WayPointsZoneEnableZov")
        .Base<WayPointsZoneBehaviour>()
        .Field("door", &WayPointsZoneEnableZov::door)
        .Field("zovEnabled", &WayPointsZoneEnableZov::zovEnabled);
}

void RegisterProbes() {
    // playerZone: the name of the zone object the player last entered, "" before the first.
    Probes::Register("playerZone", []() -> std::optional<ProbeValue> {
        WayPointsZoneBehaviour* zone = PlayerZones::currentZone();
        return ProbeValue(zone ? zone->gameObject().name() : std::string());
    });
    // zoneAccessible.store: whether the enemy may patrol the zone on the object of that name.
    Probes::RegisterPrefix("zoneAccessible.", [](std::string_view suffix) -> std::optional<ProbeValue> {
        GameObject* object = GameObject::Find(suffix);
        const auto* zone = object ? object->GetComponent<WayPointsZoneBehaviour>() : nullptr;
        if (!zone) return std::nullopt;
        return zone->IsAccesible();
    });
}

}  // namespace

void RegisterEnemyTypes() {
    RegisterZones();
    RegisterProbes();
}
