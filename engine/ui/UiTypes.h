#pragma once

namespace engine {

// Registers the UI components, their fields and their enums with the TypeRegistry, so UI
// layouts can be authored in scene and prefab files.
void RegisterUiTypes();

}  // namespace engine
