/*
 * Ties a cut to the navigation of its world while it is enabled, and tells Navigation::Refresh
 * which baked area it owns and whether its object still stands as baked.
 */
#include "engine/navigation/NavmeshCut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/Navigation.h"

namespace engine {

void NavmeshCut::OnEnable() {
    Navigation::Get().AddCut(*this);
    registered_ = true;
}

void NavmeshCut::OnDisable() {
    // OnDestroy calls this again after a normal disable, hence the flag. Find, unlike Get, does
    // not create a Navigation during teardown.
    if (!registered_) return;
    registered_ = false;
    if (Navigation* navigation = Navigation::Find()) navigation->RemoveCut(*this);
}

void NavmeshCut::OnDestroy() { OnDisable(); }

int NavmeshCut::AreaOn(const NavMesh& mesh) {
    if (areaMesh_ != mesh.serial()) {
        // Stored before the lookup, so a miss (-1) is cached too and warned about once per mesh.
        areaMesh_ = mesh.serial();
        area_ = mesh.FindArea(gameObject().name(), transform().position());
        if (area_ < 0)
            Log::Warning("NavmeshCut on '" + gameObject().name() + "' has no area in " +
                         (mesh.data().scene.empty() ? std::string("the navigation mesh") : "the bake of " + mesh.data().scene) +
                         ": bake the scene again");
    }
    return area_;
}

// Without an area the id is -1, which matches no baked area, since those count from 1.
bool NavmeshCut::IsAtBakedPose(const NavMesh& mesh) {
    const int area = AreaOn(mesh);
    for (const NavAreaData& a : mesh.data().areas)
        if (a.id == area)
            return Vector3::Distance(transform().position(), a.objectPosition) < 0.1f &&
                   Quaternion::Angle(transform().rotation(), a.objectRotation) < 5.f;
    return false;
}

}  // namespace engine
