#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "src/items/ContainerBehaviour.h"

namespace engine {
class NavmeshCut;
}

// A drawer sliding along one local axis between two coordinates.
class Drawer : public ContainerBehaviour {
public:
    float openedPosition = 0.f;  // scene data: the coordinate along the axis
    float closedPosition = 0.f;  // scene data
    AxisType axisType = AxisType::FORWARD;  // scene data
    engine::Vector3 closedPositionV3;
    engine::Vector3 openedPositionV3;
    engine::Ref<engine::NavmeshCut> navMeshCut;

    void Initialize() override;
    void SetStartConfiguration() override;
    void Close() override;
    void OnStartOpen() override;
    void OnAnimateOpen() override;
    void OnAnimateClose() override;
    // Authoring: record the present coordinate as the opened or closed one.
    void GetOpenedPosition();
    void GetClosedPosition();
};
