#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class NavMesh;

// A box whose footprint the bake turns into an area of its own. While the component is enabled (and its
// object active) and the object stands where and as it stood in the bake, the area is closed to paths;
// disabling the component, or moving or turning the object away, opens it again. So a door authored
// closed and locked keeps its doorway shut, a closed door lets paths through (the enemy walks up and
// opens it), and an open door, its cut on, has swung its leaf out of the doorway. Author doors closed.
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
    // The object stands where, and turned as, it stood in the bake (within a few centimetres and degrees).
    bool IsAtBakedPose(const NavMesh& mesh);

private:
    unsigned areaMesh_ = 0;  // serial of the mesh area_ belongs to
    int area_ = -1;
    bool registered_ = false;
};

}  // namespace engine
