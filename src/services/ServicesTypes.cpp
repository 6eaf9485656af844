#include "src/services/ServicesTypes.h"

#include "engine/serialize/TypeRegistry.h"
#include "src/services/UIEventsManager.h"

using namespace engine;

void RegisterServicesTypes() { TypeRegistry::Component<UIEventsManager>("UIEventsManager"); }
