#pragma once
#include "engine/math/Color.h"
#include "src/menus/MenuWindowController.h"

// The seven languages, each written in its own language; the chosen one stands out by colour.
class LanguageWindowController : public MenuWindowController {
public:
    static inline LanguageWindowController* instance = nullptr;

    engine::Color selectedColor = engine::Color::white();    // scene data
    engine::Color unselectedColor = engine::Color::white();  // scene data

    void Awake() override;
    void OnDestroy() override;
};
