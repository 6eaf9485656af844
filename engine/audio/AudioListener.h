#pragma once
#include "engine/core/Component.h"

namespace engine {

// Where the game is heard from: put it on the player's camera. The audio manager follows the enabled
// listener that was enabled last.
class AudioListener final : public Component {
public:
    static inline AudioListener* current = nullptr;

    void OnEnable() override { current = this; }
    void OnDisable() override {
        if (current == this) current = nullptr;
    }
    void OnDestroy() override {
        if (current == this) current = nullptr;
    }
};

void RegisterAudioTypes();

}  // namespace engine
