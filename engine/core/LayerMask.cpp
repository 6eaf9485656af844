/*
 * Maps layer numbers to names through one process-wide table, and builds bit masks from names.
 * Lookups and changes go through Names(), which fills the table with defaults on first use, so no
 * start-up order matters. Names needn't be unique: a search returns the lowest layer.
 */
#include "engine/core/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::array<std::string, LayerMask::kLayerCount> DefaultNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static auto names = DefaultNames();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match layer 3 in
    // the default table.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kLayerCount) return none;
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // Unknown names add no bit. With the default names, "Water" and "UI" give 1 << 4 | 1 << 5,
        // or 48.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Warning("Layer index out of range: " + std::to_string(layer));
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void LayerMask::ResetToDefaults() { Names() = DefaultNames(); }

}  // namespace engine
