#pragma once

namespace engine {

// Registers the render components (Camera, Light, MeshRenderer, SceneRenderSettings, DragLookZone), their enums
// and the scene objects' "shape" section (a MeshRenderer) with the type registry and loader.
void RegisterRenderTypes();

}  // namespace engine
