#pragma once
#include "src/menus/MenuWindowController.h"

// The credits: who made the game and the libraries and fonts it is built with, with their licences.
class CreditsWindowController : public MenuWindowController {
public:
    static inline CreditsWindowController* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
};
