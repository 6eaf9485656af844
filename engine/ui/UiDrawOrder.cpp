/*
 * Gathers graphics into layers, one per root canvas and one per nested canvas that overrides
 * sorting, then sorts the layers and joins them into one back-to-front list.
 */
#include "engine/ui/UiDrawOrder.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

struct Layer {
    int sortOrder;
    std::vector<Graphic*> graphics;
};

// Walks a canvas's tree; a nested canvas that overrides the sorting starts a layer of its own.
void CollectTree(const GameObject& object, Layer& layer, std::vector<Layer>& layers) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.activeInHierarchy()) return;
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->enabled()) layer.graphics.push_back(graphic);
    for (int i = 0, n = object.childCount(); i < n; ++i) {
        const GameObject& child = *object.child(i);
        const Canvas* canvas = child.GetComponent<Canvas>();
        // A disabled nested canvas hides everything beneath it, not just its own graphics.
        if (canvas && !canvas->enabled()) continue;
        if (canvas && canvas->overrideSorting) {
            Layer nested{canvas->sortOrder, {}};
            CollectTree(child, nested, layers);
            layers.push_back(std::move(nested));
        } else {
            CollectTree(child, layer, layers);
        }
    }
}

}  // namespace

std::vector<Graphic*> UiDrawOrder::Collect(const World& world) {
    std::vector<Layer> layers;
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
        // Nested canvases are reached through their root's tree, so taking them here too would
        // list their graphics twice.
        if (!canvas->isRootCanvas()) continue;
        Layer root{canvas->sortOrder, {}};
        const size_t at = layers.size();
        CollectTree(canvas->gameObject(), root, layers);
        // The walk has already appended the nested layers, so the root goes in before them. With
        // root and nested both at sort order 0, the stable sort then draws the root behind.
        layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(at), std::move(root));
    }
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.sortOrder < b.sortOrder; });
    std::vector<Graphic*> out;
    for (const Layer& layer : layers) out.insert(out.end(), layer.graphics.begin(), layer.graphics.end());
    return out;
}

}  // namespace engine
