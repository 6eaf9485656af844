#pragma once

namespace engine {

// Scene types of the navigation module: NavAgent, NavmeshCut, OffMeshLink.
void RegisterNavigationTypes();

}  // namespace engine
