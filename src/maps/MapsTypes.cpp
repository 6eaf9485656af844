#include "src/maps/MapsTypes.h"

#include "engine/serialize/TypeRegistry.h"
#include "src/maps/GameplayControllerCaseta.h"

using namespace engine;

void RegisterMapsTypes() {
    TypeRegistry::Component<GameplayControllerCaseta>("GameplayControllerCaseta").Base<GamePlayController>();
}
