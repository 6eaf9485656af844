#pragma once
#include "engine/core/Component.h"

// The first scene's object: once the studio logo has shown, it hands over to the transition manager,
// which opens the configuration scene on a first start (or the menu when the managers already exist).
class LogoBehaviour : public engine::Component {
public:
    float logoSeconds = 0.f;  // scene data: how long the logo stays before leaving

    void Start() override;
    void LoadConfigurationScene();

private:
    engine::Routine ShowLogo();
};
