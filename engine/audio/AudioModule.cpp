#include "engine/audio/AudioListener.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() { TypeRegistry::Component<AudioListener>("AudioListener"); }

}  // namespace engine
