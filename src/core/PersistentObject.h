#pragma once
#include "engine/core/Component.h"

// Keeps its object across scene loads, for scene-data objects whose own components do not (the
// managers' shared canvases created by the configuration scene).
class PersistentObject : public engine::Component {
public:
    void Awake() override;
};
