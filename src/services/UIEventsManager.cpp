#include "src/services/UIEventsManager.h"


#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/UiKeys.h"

using namespace engine;


void UIEventsManager::Awake() {
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
}

void UIEventsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIEventsManager::OnClickedUI(const std::string& key, GameObject* item, const std::string& soundName) {
    // The click sound plays first, also for keys that match nothing.
    if (!soundName.empty()) AudioManager::Get().PlaySound(soundName);
    if (key.empty()) {
        Log::Info("No se ha especificado un key");
        return;
    }
    // The windows of the hints, the diary and the menus register their keys as they arrive.
    UiKeys::Dispatch(key, item);
}
