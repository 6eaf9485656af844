#include "src/menus/LogoBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/GameManager.h"
#include "src/core/GameTypes.h"
#include "src/core/TransitionManager.h"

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
    if (!TransitionManager::instance) {
        Log::Error("LogoBehaviour: no transition manager in the logo scene");
        return;
    }
    TransitionManager::instance->FadeOut(GameManager::instance ? kMenuSceneIndex : kConfigurationSceneIndex, 0.05f);
}
