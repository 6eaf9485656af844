#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/LayerMask.h"

namespace engine {

// The project's 32 layer names and its layer collision matrix, from content/tables/layers.json:
//   { "layers": ["Default", "TransparentFX", ... 32 names, "" for an unused slot],
//     "ignoreCollisions": [["CarryingItem", "Player"], ...] }
// Pairs not listed collide.
class PhysicsLayers {
public:
    static constexpr size_t kMaxFileBytes = 64 * 1024;  // 32 names and a list of pairs
    struct Table {
        std::array<std::uint32_t, LayerMask::kLayerCount> collides;  // bit j of row i: layers i and j collide
        Table();
        bool Collides(int a, int b) const;
        void SetCollides(int a, int b, bool collide);
    };

    // Loads the file, names the layers (LayerMask::SetLayerName) and returns its matrix. A missing or
    // malformed file logs an error naming it and every pair collides.
    static Table Load(const std::string& path);
    // The project's table, loaded once from the content folder; the physics world starts from it.
    static const Table& Project();
    static std::string DefaultPath();  // $MORLATCH_CONTENT_DIR (or the build's content folder) + /tables/layers.json
    static void ForgetProject();        // tests: read the file again on next use
};

}  // namespace engine
