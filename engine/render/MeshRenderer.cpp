/*
 * Keeps the component listed in RenderRegistry from OnEnable until OnDisable.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

void MeshRenderer::OnEnable() { RenderRegistry::Add(this); }
void MeshRenderer::OnDisable() { RenderRegistry::Remove(this); }

}  // namespace engine
