#pragma once
#include "src/menus/MenuWindowController.h"

// The end of the game, after the final sequence: back to the menu, rate the game, or the second
// chapter's store page. The final sequence shows the three buttons.
class CompleteGameWindowController : public MenuWindowController {
public:
    static inline CompleteGameWindowController* instance = nullptr;

    static constexpr float kBackToMenuFade = 1.f;

    engine::Ref<engine::GameObject> backButton;   // scene data
    engine::Ref<engine::GameObject> rateButton;   // scene data
    engine::Ref<engine::GameObject> zaffleButton;  // scene data

    void Awake() override;
    void OnDestroy() override;

    // Closing ends the completed game: a new one may start from the menu.
    void CloseWindow() override;
};
