#pragma once
#include "engine/core/Component.h"

// The menu's quit entry: there only where a program can close itself (the desktop's window, played
// with keyboard and mouse); a browser tab or a phone leaves by its own means.
class QuitButtonBehaviour : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    static bool Available();
};
