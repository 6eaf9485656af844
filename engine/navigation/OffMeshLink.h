#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

// An off-mesh link placed in scene data: the bake joins the surface under `start` to the surface under
// `end` (local points of the object), both ways unless `bidirectional` is false. At run time the link is
// open while the component is enabled and its object active.
//
// Objects carrying one of the bake's link component types (the game's ladder volumes) get a link from
// the bottom to the top of their box collider without this component; theirs follows the object alone.
class OffMeshLink : public Component {
public:
    Vector3 start = Vector3::zero();
    Vector3 end = Vector3::forward();
    bool bidirectional = true;
};

}  // namespace engine
