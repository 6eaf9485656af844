#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// The pause window of a gameplay scene: pausing stops game time and every sound until the player
// goes on or leaves to the menu. On the desktop, Escape opens and closes it, and the cursor is free
// while it shows so the window's buttons can be clicked.
class GameplayPauseController : public engine::Component {
public:
    static inline GameplayPauseController* instance = nullptr;

    bool paused = false;
    engine::Ref<engine::GameObject> window;  // scene data
    engine::Ref<engine::Text> lifeAmountText;  // scene data
    float lastJoystickValue = 0.f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Pause();
    void Continue();
    void OnContinue() { Continue(); }
    void BackToMenu() { Continue(); }
    void ToggleAdsState() {}

    // The window's lives line in the player's language: "Lives left: 2".
    static std::string LivesLeftText(int lives);

private:
    void ShowLivesLeft();
};
