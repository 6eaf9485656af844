#pragma once
#include "engine/core/Ref.h"
#include "src/flow/GamePlayController.h"

namespace engine {
class GameObject;
class NavmeshCut;
class Rigidbody;
class VehicleController;
}  // namespace engine

class ContainerBehaviour;
class VerticalDoor;

// The warehouse: the wire whose lamp falls and brings the ceiling down, the guard's office and the
// cafeteria's garage door, the fuel and the kart, the two scaffolds the kart breaks through, and the kart
// garage opened by a stone shot at its button.
class GameplayControllerAlmacen : public GamePlayController {
public:
    static inline GameplayControllerAlmacen* instance = nullptr;

    engine::Ref<engine::GameObject> cable;                    // scene data
    engine::Ref<engine::Rigidbody> foco;                      // scene data: the lamp that falls
    engine::Ref<engine::GameObject> trozos_techo_parent;      // scene data: the ceiling's pieces
    engine::Ref<ContainerBehaviour> office_door;              // scene data
    engine::Ref<ContainerBehaviour> cafeteria_door;           // scene data
    engine::Ref<engine::GameObject> trozos_andamios_parent1;  // scene data: the scaffolds' pieces
    engine::Ref<engine::GameObject> trozos_andamios_parent2;
    engine::Ref<engine::GameObject> andamios_enteros_parent1;  // scene data: the whole scaffolds
    engine::Ref<engine::GameObject> andamios_enteros_parent2;
    engine::Ref<engine::NavmeshCut> andamios1_navmesh;  // scene data
    engine::Ref<engine::NavmeshCut> andamios2_navmesh;  // scene data
    engine::Ref<engine::VehicleController> car;         // scene data: the kart
    engine::Ref<VerticalDoor> kartGarageDoor;           // scene data

    void OnDestroy() override;
    void OnInitializeGameplay() override;
    void OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) override;
    void OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) override;

private:
    void BreakScaffold(engine::GameObject* pieces, engine::GameObject* whole, engine::NavmeshCut* cut);
};
