#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

// The main menu's own controller: it shows the version, asks the age question the first time the
// program runs, and starts a new game from the play window.
class FirstMenuController : public engine::Component {
public:
    static inline FirstMenuController* instance = nullptr;

    engine::Ref<engine::Text> versionText;  // scene data

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnLoadGame();

private:
    engine::Routine StartMenu();
};
