#pragma once
#include "engine/core/Component.h"
#include "src/core/ItemNames.h"

// A volume near a puzzle: while the player stands in it the hints know which puzzle he faces.
class HintPuzleTrigger : public engine::Component {
public:
    PuzleName puzleName = PuzleName::NONE;  // scene data

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
