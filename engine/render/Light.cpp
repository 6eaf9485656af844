/*
 * Maps light types to names and back, and keeps each enabled light listed in RenderRegistry.
 */
#include "engine/render/Light.h"

#include <cstring>

#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
// Indexed by the enum's integer value, so the order must match LightType, and a new type also
// needs the loop bound in ParseLightType raised.
constexpr const char* kLightNames[] = {"Directional", "Point", "Spot"};
}

const char* ToString(LightType type) { return kLightNames[static_cast<int>(type)]; }

bool ParseLightType(const char* name, LightType& out) {
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(name, kLightNames[i]) == 0) {
            out = static_cast<LightType>(i);
            return true;
        }
    return false;
}

void Light::OnEnable() { RenderRegistry::Add(this); }
void Light::OnDisable() { RenderRegistry::Remove(this); }

}  // namespace engine
