#pragma once
#include "src/menus/MenuWindowController.h"

// Shown when the last life is gone; its one button fades back to the menu.
class GameOverWindowController : public MenuWindowController {
public:
    static inline GameOverWindowController* instance = nullptr;

    static constexpr float kBackToMenuFade = 2.f;

    void Awake() override;
    void OnDestroy() override;

    void HideWindow() { CloseWindow(); }
    void OnBackToMenu();
    void CloseWindowDelayed() { CloseWindow(); }
};
