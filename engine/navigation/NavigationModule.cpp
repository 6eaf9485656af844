#include "engine/navigation/NavigationModule.h"

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavmeshCut.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine {

void RegisterNavigationTypes() {
    TypeRegistry::Component<NavAgent>("NavAgent")
        .Field("maxSpeed", &NavAgent::maxSpeed)
        .Field("endReachedDistance", &NavAgent::endReachedDistance)
        .Field("rotationSpeed", &NavAgent::rotationSpeed)
        .Field("repathRate", &NavAgent::repathRate)
        .Field("canMove", &NavAgent::canMove)
        .Field("isStopped", &NavAgent::isStopped)
        .Field("autoRepath", &NavAgent::autoRepath)
        .Field("updateRotation", &NavAgent::updateRotation)
        .Field("acceptPartialPath", &NavAgent::acceptPartialPath)
        .Field("useGravity", &NavAgent::useGravity);
    TypeRegistry::Component<NavmeshCut>("NavmeshCut")
        .Field("center", &NavmeshCut::center)
        .Field("size", &NavmeshCut::size)
        .Field("useRotationAndScale", &NavmeshCut::useRotationAndScale);
    TypeRegistry::Component<OffMeshLink>("OffMeshLink")
        .Field("start", &OffMeshLink::start)
        .Field("end", &OffMeshLink::end)
        .Field("bidirectional", &OffMeshLink::bidirectional);
}

}  // namespace engine
