#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CustomAmbientAudio;

// An extra volume of an ambient bed: reports the player's "Jugador" volume entering and leaving it to
// the CustomAmbientAudio above it.
class CustomAmbientAudioZone : public engine::Component {
public:
    static constexpr const char* kZoneTag = "Jugador";

    engine::Ref<CustomAmbientAudio> main;  // set by the ambient volume when it starts

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
