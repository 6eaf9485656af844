#include "src/menus/LogoBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/GameState.h"
#include "src/core/SceneTable.h"
#include "src/core/SceneTransitions.h"

using namespace engine;

void LogoBehaviour::Start() { StartCoroutine(ShowLogo()); }

// The logo is a still card for now; the studio's clip plays here once video playback exists, and its
// end (or an error playing it) leads to LoadConfigurationScene the same way.
Routine LogoBehaviour::ShowLogo() {
    if (logoSeconds > 0.f) co_await WaitForSeconds(logoSeconds);
    LoadConfigurationScene();
}

void LogoBehaviour::LoadConfigurationScene() {
    gameObject().SetActive(false);
    if (!SceneTransitions::instance) {
        Log::Error("LogoBehaviour: no transition manager in the logo scene");
        return;
    }
    // A second visit of the logo (the game manager is alive) goes straight back to the menu.
    const SceneTable& scenes = SceneTable::Get();
    SceneTransitions::instance->FadeOut(GameState::current ? scenes.menu() : scenes.configuration(), 0.05f);
}
