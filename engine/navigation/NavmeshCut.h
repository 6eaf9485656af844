#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class NavMesh;

// A box whose footprint the bake turns into an area of its own. While the component is enabled (and its
// object active) the area is closed to paths; disabling it opens the area again. Doors switch theirs on
// when they open (the swinging leaf blocks the way) and off when they close; a locked door keeps it on.
//
// Scene data: "center" (local offset), "size", "useRotationAndScale" (false: an upright box at the
// object's position, whatever its rotation and scale).
class NavmeshCut : public Component {
public:
    Vector3 center = Vector3::zero();
    Vector3 size = Vector3::one();
    bool useRotationAndScale = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The baked area this cut closes on `mesh` (-1 when the bake has none for it); found once per mesh.
    int AreaOn(const NavMesh& mesh);

private:
    unsigned areaMesh_ = 0;  // serial of the mesh area_ belongs to
    int area_ = -1;
    bool registered_ = false;
};

}  // namespace engine
