#pragma once
#include "engine/core/Component.h"

// A map boundary: every time the player walks into it he is told he cannot go further.
class TriggerOutsideScene : public engine::Component {
public:
    static constexpr const char* kMessageTerm = "message_locationlimits_info";
    static constexpr float kMessageSeconds = 10.f;

    void OnTriggerEnter(engine::Collider& other) override;
};
