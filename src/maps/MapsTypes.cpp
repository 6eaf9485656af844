/*
 * Describes the four map controllers to the type registry: for each, the name it is known by,
 * GamePlayController as its base, and the members that can be filled from scene data. The includes
 * also bring in engine types, such as NavmeshCut, Rigidbody and VehicleController, which the
 * controllers' headers only declare.
 */
#include "src/maps/MapsTypes.h"

#include "engine/core/GameObject.h"
#include "engine/serialize/TypeRegistry.h"
#include "engine/navigation/NavmeshCut.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"
#include "src/items/Doors.h"
#include "src/maps/GameplayControllerAlmacen.h"
#include "src/maps/GameplayControllerCaseta.h"
#include "src/maps/GameplayControllerGameOver1.h"
#include "src/maps/GameplayControllerNeighborhood.h"

using namespace engine;

// Has to run before anything looks these types up in the registry by name.
void RegisterMapsTypes() {
    // No fields of its own: this controller only overrides the arrival, with times fixed in its
    // code.
    TypeRegistry::Component<GameplayControllerCaseta>("GameplayControllerCaseta").Base<GamePlayController>();
    // Each string is separate from the member pointer beside it, so renaming a member does not
    // rename its field. Keep the string as it is unless the data that uses it changes too. The
    // sequence times are compile-time constants and are not listed.
    TypeRegistry::Component<GameplayControllerNeighborhood>("GameplayControllerNeighborhood")
        .Base<GamePlayController>()
        .Field("ropeUsed", &GameplayControllerNeighborhood::ropeUsed)
        .Field("ropePuzleAction", &GameplayControllerNeighborhood::ropePuzleAction)
        .Field("room_window", &GameplayControllerNeighborhood::room_window)
        .Field("windowOpenPosition", &GameplayControllerNeighborhood::windowOpenPosition)
        .Field("openWindowAnimCurve", &GameplayControllerNeighborhood::openWindowAnimCurve)
        .Field("useMapAction", &GameplayControllerNeighborhood::useMapAction)
        .Field("jump_window_action", &GameplayControllerNeighborhood::jump_window_action)
        .Field("startAnimation", &GameplayControllerNeighborhood::startAnimation)
        .Field("startCutSceneCamera", &GameplayControllerNeighborhood::startCutSceneCamera)
        .Field("fallMapAnimation", &GameplayControllerNeighborhood::fallMapAnimation)
        .Field("gameCompleteAnimation", &GameplayControllerNeighborhood::gameCompleteAnimation)
        .Field("zovItems", &GameplayControllerNeighborhood::zovItems)
        .Field("colliderVentana", &GameplayControllerNeighborhood::colliderVentana)
        .Field("floor_collider", &GameplayControllerNeighborhood::floor_collider)
        .Field("finalCamera", &GameplayControllerNeighborhood::finalCamera);
    // This field may stay unset; the controller then shows the game-over window without a cut
    // scene.
    TypeRegistry::Component<GameplayControllerGameOver1>("GameplayControllerGameOver1")
        .Base<GamePlayController>()
        .Field("gameOverCutScene", &GameplayControllerGameOver1::gameOverCutScene);
    // The numbered fields belong together by their digit: pieces, whole scaffold and navigation
    // cut 1 are used by BREAK_STRUCTURE1, those with 2 by BREAK_STRUCTURE2. Mixing them would
    // break one scaffold and open the way at the other. The static instance is left out, as it is
    // set at run time.
    TypeRegistry::Component<GameplayControllerAlmacen>("GameplayControllerAlmacen")
        .Base<GamePlayController>()
        .Field("cable", &GameplayControllerAlmacen::cable)
        .Field("foco", &GameplayControllerAlmacen::foco)
        .Field("trozos_techo_parent", &GameplayControllerAlmacen::trozos_techo_parent)
        .Field("office_door", &GameplayControllerAlmacen::office_door)
        .Field("cafeteria_door", &GameplayControllerAlmacen::cafeteria_door)
        .Field("trozos_andamios_parent1", &GameplayControllerAlmacen::trozos_andamios_parent1)
        .Field("trozos_andamios_parent2", &GameplayControllerAlmacen::trozos_andamios_parent2)
        .Field("andamios_enteros_parent1", &GameplayControllerAlmacen::andamios_enteros_parent1)
        .Field("andamios_enteros_parent2", &GameplayControllerAlmacen::andamios_enteros_parent2)
        .Field("andamios1_navmesh", &GameplayControllerAlmacen::andamios1_navmesh)
        .Field("andamios2_navmesh", &GameplayControllerAlmacen::andamios2_navmesh)
        .Field("car", &GameplayControllerAlmacen::car)
        .Field("kartGarageDoor", &GameplayControllerAlmacen::kartGarageDoor);
}
