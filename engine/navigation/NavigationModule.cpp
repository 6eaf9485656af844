/*
 * Makes the navigation components known to the engine: their fields to the type registry, and
 * their live state to named probes. A probe is called with the object name that follows its
 * prefix, looks the object up in the current world at that moment, and gives no value when there
 * is no world or no match. Nothing is cached between reads, so probes can be registered before any
 * world exists.
 */
#include "engine/navigation/NavigationModule.h"

#include <optional>
#include <string_view>

#include "engine/core/Probes.h"
#include "engine/core/World.h"

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavmeshCut.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine {
namespace {

// The first component of type T on an active object named `name`.
template <class T>
T* FindOn(std::string_view name) {
    if (!World::current) return nullptr;
    for (T* found : World::current->FindObjectsOfType<T>())
        if (found->gameObject().name() == name) return found;
    return nullptr;
}

// T has to be named by the caller, while Read is deduced from the lambda. The reader is captured
// by value because the probe outlives this call. When several objects share a name, the first one
// found answers.
template <class T, class Read>
void RegisterProbe(const char* prefix, Read read) {
    Probes::RegisterPrefix(prefix, [read](std::string_view name) -> std::optional<ProbeValue> {
        if (T* found = FindOn<T>(name)) return read(*found);
        return std::nullopt;
    });
}

// Scenario scripts read agents and cuts by object name: "navPath.zov" ("Complete", "Partial", "Failed"
// or "None" before any plan), "navRemaining.zov" (metres), "navReached.zov", "navOnLink.zov",
// "navCut.door_kitchen" (true while the cut closes its area).
void RegisterProbes() {
    // A failed plan leaves no path but does leave an error text, so the error is tested too;
    // otherwise a failure would read as "None".
    RegisterProbe<NavAgent>("navPath.", [](NavAgent& a) {
        return ProbeValue(a.hasPath() || !a.path().error.empty() ? ToString(a.lastPathStatus()) : std::string("None"));
    });
    RegisterProbe<NavAgent>("navRemaining.", [](NavAgent& a) { return ProbeValue(a.remainingDistance()); });
    RegisterProbe<NavAgent>("navReached.", [](NavAgent& a) { return ProbeValue(a.reachedEndOfPath()); });
    RegisterProbe<NavAgent>("navOnLink.", [](NavAgent& a) { return ProbeValue(a.isTraversingOffMeshLink()); });
    // Does not use FindOn: a cut that is switched off must still be found, so that it reads as
    // false and not as no value. The value is the on/off state alone; the object's pose plays no
    // part in it.
    Probes::RegisterPrefix("navCut.", [](std::string_view name) -> std::optional<ProbeValue> {
        if (!World::current) return std::nullopt;
        for (NavmeshCut* cut : World::current->FindObjectsOfType<NavmeshCut>(true))
            if (cut->gameObject().name() == name) return ProbeValue(cut->isActiveAndEnabled());
        return std::nullopt;
    });
}

}  // namespace

void RegisterNavigationTypes() {
    RegisterProbes();
    TypeRegistry::Component<NavAgent>("NavAgent")
        .Field("maxSpeed", &NavAgent::maxSpeed).Min(0)
        .Field("endReachedDistance", &NavAgent::endReachedDistance).Min(0)
        .Field("rotationSpeed", &NavAgent::rotationSpeed).Min(0)
        .Field("repathRate", &NavAgent::repathRate).Min(0)
        .Field("canMove", &NavAgent::canMove)
        .Field("isStopped", &NavAgent::isStopped)
        .Field("autoRepath", &NavAgent::autoRepath)
        .Field("updateRotation", &NavAgent::updateRotation)
        .Field("acceptPartialPath", &NavAgent::acceptPartialPath)
        .Field("useGravity", &NavAgent::useGravity);
    // The size must be above zero, not just non-negative: a box flattened to a line or point seen
    // from above gives the bake no footprint to mark.
    TypeRegistry::Component<NavmeshCut>("NavmeshCut")
        .Field("center", &NavmeshCut::center)
        .Field("size", &NavmeshCut::size).Above(0)
        .Field("useRotationAndScale", &NavmeshCut::useRotationAndScale);
    TypeRegistry::Component<OffMeshLink>("OffMeshLink")
        .Field("start", &OffMeshLink::start)
        .Field("end", &OffMeshLink::end)
        .Field("bidirectional", &OffMeshLink::bidirectional);
}

}  // namespace engine
