#include "engine/math/Mathf.h"

namespace engine {

float Mathf::Round(float v) { return std::nearbyint(v); }

int Mathf::RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace engine
