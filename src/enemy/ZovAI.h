#pragma once
#include "engine/core/Component.h"

// Keeps the enemy's object across scene loads.
class ZovAI : public engine::Component {
public:
    void Awake() override;
};
