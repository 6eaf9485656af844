#pragma once
#include "engine/core/Component.h"
#include "src/core/ItemNames.h"

// A scaffold the kart smashes through when driven into it fast enough; the crash is heard far.
class BreakStructurePuzleTrigger : public engine::Component {
public:
    PuzleName puzleName = PuzleName::NONE;  // scene data

    static constexpr float kMinSpeed = 10.f;
    static constexpr float kBreakNoise = 8.f;

    void OnTriggerEnter(engine::Collider& other) override;
};

// A pane the rugby ball goes through.
class BreakWindowPuzleTrigger : public engine::Component {
public:
    PuzleName puzleName = PuzleName::NONE;  // scene data

    void OnTriggerEnter(engine::Collider& other) override;
};
