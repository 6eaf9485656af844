#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LogoClip;

// The first scene's object: it plays the studio's logo clip once, then hands over to the transition
// manager, which opens the configuration scene on a first start (or the menu when the managers
// already exist). A clip that cannot play leads on all the same.
class LogoBehaviour : public engine::Component {
public:
    engine::Ref<LogoClip> vp;  // scene data: the player of the logo clip

    void Start() override;
    void LoadConfigurationScene();

private:
    void OnPrepared(LogoClip& clip);
    void OnEndReached();
    void OnError(const std::string& message);
};
