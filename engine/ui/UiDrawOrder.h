#pragma once
#include <vector>

namespace engine {

class Graphic;
class World;

// The order in which the UI is drawn, back to front: canvases by sort order (the order they
// were created breaks ties), and inside each canvas its graphics in hierarchy order, parents
// before children and earlier siblings before later ones. Hit testing walks it front to back.
// Only drawn graphics are listed (active and enabled, on an enabled canvas).
class UiDrawOrder {
public:
    static std::vector<Graphic*> Collect(const World& world);
};

}  // namespace engine
