#include "src/services/UIEventsManager.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/GameManager.h"
#include "src/core/GamePlayController.h"

using namespace engine;

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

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
    const std::string k = Lower(key);
    if (GamePlayController::instance && GamePlayController::instance->HandleUiKey(k, item)) return;
    GameManager* game = GameManager::instance;
    if (k == "chapter_two_clickbutton") {
        if (game) game->OnClickChapterTwo();
    } else if (k == "rate_clickevent") {
        if (game) game->OpenRateURL();
    } else if (k == "playsettings_clickplay") {
        // The first menu's OnLoadGame takes this key over when the menus arrive; until then the
        // menu's play button starts a new game directly.
        if (game) game->LoadGameScene();
    }
    // The windows of the hints, the diary and the menus take their keys as they arrive.
}
