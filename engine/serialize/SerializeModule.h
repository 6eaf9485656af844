#pragma once

namespace engine {

// Installs the scene files as SceneManager's loader: the build list of content/scenes/index.json and the
// scene loader. Listed in MORLATCH_REGISTRATIONS, so engine::RegisterAllModules calls it.
void RegisterSerializeModule();

}  // namespace engine
