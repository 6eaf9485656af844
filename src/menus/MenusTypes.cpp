#include "src/menus/MenusTypes.h"

#include "engine/serialize/TypeRegistry.h"
#include "src/menus/LogoBehaviour.h"

using namespace engine;

void RegisterMenusTypes() {
    TypeRegistry::Component<LogoBehaviour>("LogoBehaviour").Field("logoSeconds", &LogoBehaviour::logoSeconds);
}
