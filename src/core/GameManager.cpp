/*
 * Keeps the stored settings and the state of the game in progress for the whole run. Awake
 * publishes the instance and Initialize reads settings from the preferences into mirror fields,
 * passing them on to audio, quality, localization or the HUD where one of those depends on them.
 * The setters write the preference, the mirror field and that system in one call. Scene changes go
 * through TransitionManager::FadeOut, and the scene callbacks then forward to whichever scene
 * singletons exist at that moment.
 */
#include "src/core/GameManager.h"

#include <array>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/StoreReview.h"
#include "engine/render/QualitySettings.h"
#include "src/core/GameLinks.h"
#include "src/core/GamePlayController.h"
#include "src/core/PreferenceKeys.h"
#include "src/core/TransitionManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzlesManager.h"
#include "src/player/SimpleSmoothMouseLook.h"
#include "src/hud/GameUIManager.h"

using namespace engine;

namespace {
// The position in this list plus one is the language code saved in the preferences, so reordering
// it would change the meaning of codes already stored. Add new languages at the end and raise the
// array size.
constexpr std::array<const char*, 7> kLanguageNames = {"English", "Spanish",  "Russian", "Portuguese",
                                                       "German",  "Chinese", "French"};
}

// Codes start at 1: 3 reads index 2 and gives "Russian", while 0 and 8 give an empty string, which
// OnSelectLanguage takes as "leave the language alone".
std::string GameManager::LanguageName(int code) {
    if (code < 1 || code > static_cast<int>(kLanguageNames.size())) return {};
    return kLanguageNames[static_cast<size_t>(code - 1)];
}

void GameManager::Awake() {
    instance = this;
    // Without this the object would be destroyed by the next scene load, taking the game's state
    // with it.
    Object::DontDestroyOnLoad(gameObject());
    if (logEnabled) Log::Info("Game Manager inicializado!");
    Initialize();
    // Started from a later scene: begin the program properly.
    if (!TransitionManager::instance) SceneManager::LoadScene(kLogoSceneIndex);
}

void GameManager::Start() {
    Prefs::GetInt(prefs::kRecurrentUser, 0);
    Prefs::SetInt(prefs::kRecurrentUser, 1);
}

void GameManager::OnDestroy() {
    // A later instance may have replaced the pointer in its own Awake, so only the current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

void GameManager::Initialize() {
    selectedGameMode = Prefs::GetInt(prefs::kSelectedGameMode, prefs::kDefaultGameMode);
    selectedHintType = Prefs::GetInt(prefs::kSelectedHintType, prefs::kDefaultHintType);
    // The return values are ignored on purpose: these calls are made for their side effects,
    // filling the mirror fields and applying the values.
    GetSettingsValue(CheckBoxType::BLOOD);
    GetSettingsValue(CheckBoxType::GRAPHICS_QUALITY);
    GetSettingsValue(CheckBoxType::LIGHT_EFFECTS);
    GetSettingsValue(CheckBoxType::TUTORIAL);
    GetSettingsValue(CheckBoxType::LANGUAGE);
    GetSettingsValue(SliderType::INTERFACE);
    GetSettingsValue(SliderType::MUSIC);
    GetSettingsValue(SliderType::SOUND);
    GetSettingsValue(SliderType::SENSIBILITY);
    // JOYSTICK is read only when its slider shows: until then the joystick keeps its designed size.
}

// ---- settings ----

int GameManager::GetSettingsValue(CheckBoxType type) {
    // Reading is not passive: each case refreshes its mirror field, and graphics quality and
    // language are also applied again.
    switch (type) {
        case CheckBoxType::TUTORIAL: {
            const int v = Prefs::GetInt(prefs::kTutorialEnabled, prefs::kDefaultTutorialEnabled);
            // Only exactly 1 counts as on; a stored 2 would be returned as 2 but leave the flag
            // false.
            tutorialEnabled = v == 1;
            return v;
        }
        case CheckBoxType::BLOOD: {
            const int v = Prefs::GetInt(prefs::kBloodEnabled, prefs::kDefaultBloodEnabled);
            bloodEnabled = v == 1;
            return v;
        }
        case CheckBoxType::LIGHT_EFFECTS: {
            const int v = Prefs::GetInt(prefs::kLightEffectsEnabled, prefs::kDefaultLightEffectsEnabled);
            lightEffectsEnabled = v == 1;
            return v;
        }
        case CheckBoxType::GRAPHICS_QUALITY: {
            selectedGraphics = Prefs::GetInt(prefs::kGraphicsQuality, prefs::kDefaultGraphicsQuality);
            QualitySettings::SetQualityLevel(selectedGraphics);
            return selectedGraphics;
        }
        case CheckBoxType::LANGUAGE: {
            // Until a language has been saved, the code is derived from the localization manager's
            // current language. Nothing is written here, so the derivation is repeated on each
            // read until SetSettingsValue stores a choice.
            if (!Prefs::HasKey(prefs::kLanguage)) {
                SelectCurrentLanguageByName(LocalizationManager::CurrentLanguage());
                return selectedLanguage;
            }
            selectedLanguage = Prefs::GetInt(prefs::kLanguage, 1);
            // No scene reload on a read: Initialize comes through here from Awake, and reloading
            // would fade to the menu just for loading the settings.
            OnSelectLanguage(false);
            return selectedLanguage;
        }
    }
    return 0;
}

void GameManager::SetSettingsValue(CheckBoxType type, int value) {
    switch (type) {
        case CheckBoxType::TUTORIAL:
            Prefs::SetInt(prefs::kTutorialEnabled, value);
            tutorialEnabled = value == 1;
            break;
        case CheckBoxType::BLOOD:
            Prefs::SetInt(prefs::kBloodEnabled, value);
            bloodEnabled = value == 1;
            break;
        case CheckBoxType::LIGHT_EFFECTS:
            Prefs::SetInt(prefs::kLightEffectsEnabled, value);
            lightEffectsEnabled = value == 1;
            break;
        case CheckBoxType::GRAPHICS_QUALITY:
            Prefs::SetInt(prefs::kGraphicsQuality, value);
            selectedGraphics = value;
            QualitySettings::SetQualityLevel(value);
            break;
        case CheckBoxType::LANGUAGE:
            Prefs::SetInt(prefs::kLanguage, value);
            selectedLanguage = value;
            // Passing true also fades to the menu scene, so a language change leaves whatever
            // scene is active.
            OnSelectLanguage(true);
            break;
    }
}

// As with the check boxes, a read also applies the value: both volumes go to the audio manager,
// and the interface and joystick values trigger a HUD refresh.
float GameManager::GetSettingsValue(SliderType type) {
    switch (type) {
        case SliderType::MUSIC:
            musicVolume = Prefs::GetFloat(prefs::kMusicVolume, prefs::kDefaultMusicVolume);
            AudioManager::Get().SetPlaylistMasterVolume(musicVolume);
            return musicVolume;
        case SliderType::SOUND:
            soundVolume = Prefs::GetFloat(prefs::kSoundVolume, prefs::kDefaultSoundVolume);
            AudioManager::Get().SetMasterVolume(soundVolume);
            return soundVolume;
        case SliderType::SENSIBILITY:
            sensibility = Prefs::GetFloat(prefs::kSensibility, prefs::kDefaultSensibility);
            return sensibility;
        case SliderType::INTERFACE:
            interfaceTransparency = Prefs::GetFloat(prefs::kTransparency, prefs::kDefaultTransparency);
            // The HUD may not exist, for instance while the settings load; then only the mirror
            // field is updated.
            if (GameUIManager::instance) GameUIManager::instance->OnUpdateInterface();
            return interfaceTransparency;
        case SliderType::JOYSTICK:
            joystick_size = Prefs::GetFloat(prefs::kJoystick, prefs::kDefaultJoystick);
            if (GameUIManager::instance) GameUIManager::instance->UpdateJoystickSize();
            return joystick_size;
    }
    return 0.f;
}

void GameManager::SetSettingsValue(SliderType type, float value) {
    switch (type) {
        case SliderType::MUSIC:
            Prefs::SetFloat(prefs::kMusicVolume, value);
            musicVolume = value;
            AudioManager::Get().SetPlaylistMasterVolume(value);
            break;
        case SliderType::SOUND:
            Prefs::SetFloat(prefs::kSoundVolume, value);
            soundVolume = value;
            AudioManager::Get().SetMasterVolume(value);
            break;
        case SliderType::SENSIBILITY:
            Prefs::SetFloat(prefs::kSensibility, value);
            sensibility = value;
            // UpdateSensibility takes no argument, so the preference and the mirror field are
            // written first and already hold the new value when it runs.
            if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->UpdateSensibility();
            break;
        case SliderType::INTERFACE:
            Prefs::SetFloat(prefs::kTransparency, value);
            interfaceTransparency = value;
            if (GameUIManager::instance) GameUIManager::instance->OnUpdateInterface();
            break;
        case SliderType::JOYSTICK:
            Prefs::SetFloat(prefs::kJoystick, value);
            joystick_size = value;
            if (GameUIManager::instance) GameUIManager::instance->UpdateJoystickSize();
            break;
    }
}

void GameManager::OnChangeSelectedGameMode(int mode) {
    selectedGameMode = mode;
    Prefs::SetInt(prefs::kSelectedGameMode, mode);
}

void GameManager::OnChangeSelectedHintType(int type) {
    selectedHintType = type;
    Prefs::SetInt(prefs::kSelectedHintType, type);
}

// Returns a copy of the first entry with this mode, so a duplicate further down the scene data is
// ignored. The result is empty when the mode is not listed, and callers must test for that.
std::optional<GameModeData> GameManager::GetGameModeData(GameMode mode) const {
    for (const GameModeData& data : gameModes)
        if (data.mode == mode) return data;
    return std::nullopt;
}

void GameManager::SelectCurrentLanguageByName(const std::string& languageName) {
    // English is the fallback for a name outside the list. The match is exact, so "German" at
    // index 4 gives code 5, while "german" stays at 1.
    selectedLanguage = 1;
    for (size_t i = 0; i < kLanguageNames.size(); ++i)
        if (languageName == kLanguageNames[i]) selectedLanguage = static_cast<int>(i) + 1;
}

// Applies selectedLanguage, so callers set that field first. An unknown code keeps the current
// language but still reloads when asked.
void GameManager::OnSelectLanguage(bool reloadScene) {
    const std::string name = LanguageName(selectedLanguage);
    if (!name.empty()) LocalizationManager::SetCurrentLanguage(name);
    // Every text is translated again by reloading the menu.
    if (reloadScene && TransitionManager::instance) TransitionManager::instance->FadeOut(kMenuSceneIndex, 0.5f);
}

// Clears only the store; the mirror fields keep their values until the settings are next read.
void GameManager::DeletePrefs() { Prefs::DeleteAll(); }

// ---- scenes ----

GameScene GameManager::CurrentScene() const {
    // With no active scene the index becomes -1, which falls outside the map range and so yields
    // MENU.
    const int index = SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->buildIndex() : -1;
    // Maps occupy build indices 3 to 8 and their enumeration values are two lower: index 5 gives
    // value 3.
    if (index >= 3 && index <= 8) return static_cast<GameScene>(index - 2);
    return GameScene::MENU;
}

int GameManager::GetSceneID(GameScene scene) const {
    const int value = static_cast<int>(scene);
    // The reverse of CurrentScene for values 1 to 6, so value 4 gives index 6. Value 0 is accepted
    // too and gives index 2. Anything else logs an error and returns -1, which is not a loadable
    // index.
    if (value >= 0 && value <= 6) return value + 2;
    Log::Error("No se ha encontrado la escena para cargar...");
    return -1;
}

GameScene GameManager::GetScene(int buildIndex) const {
    // Index 6 gives value 4. Every index outside 4 to 8, including 3, returns BARRIO, so unlike
    // CurrentScene this has no MENU fallback.
    if (buildIndex >= 4 && buildIndex <= 8) return static_cast<GameScene>(buildIndex - 2);
    return GameScene::BARRIO;
}

void GameManager::LoadGameScene() {
    // The music fades over the same second as the screen. The callback captures this, which relies
    // on the manager surviving the scene change.
    AudioManager::Get().playlistController(0).FadeToVolume(0.f, 1.f, [this] { OnEndMusicMenu(); });
    if (TransitionManager::instance) TransitionManager::instance->FadeOut(3, 1.f);
    // These flags are cleared at once, while the fade is still running, because
    // OnGameplaySceneLoaded reads gameCompleted and playerCatched when the map arrives. Zero lives
    // used makes currentLifes return the full totalLifeAmount, 2 by default.
    gameover = false;
    playerCatched = false;
    gameCompleted = false;
    gameStarted = true;
    extraLifeUsedAmount = 0;
}

void GameManager::OnChangeGameplayScene(int buildIndex, float fadeOutTime) {
    if (TransitionManager::instance) TransitionManager::instance->FadeOut(buildIndex, fadeOutTime);
}

// ---- transition callbacks ----

void GameManager::OnMenuSceneLoaded() {
    // Per-game data is reset only when coming back from a scene placed after the menu in the build
    // order; arriving from an earlier one skips the reset.
    if (TransitionManager::instance && TransitionManager::instance->previousScene > kMenuSceneIndex) {
        // The tutorial's and the hints window's per-game data are reset here as they arrive
        // (tutorial, hints), with the item catalogue's, then the puzzle registry's.
        if (InteractableItemsManager::instance) InteractableItemsManager::instance->ResetData();
        if (PuzlesManager::instance) PuzlesManager::instance->ResetData();
        if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->gameObject().SetActive(false);
    }
    // The menu music starts here once the music manager exists.
}

void GameManager::OnGameplaySceneLoaded() {
    // The controller is initialized before the tutorial starts, since OnStartTutorial forwards to
    // that same controller.
    if (GamePlayController::instance) GamePlayController::instance->OnInitializeGameplay();
    // After a catch playerCatched is still true here, so the reloaded map does not restart the
    // tutorial. The flag is cleared only after this test; clearing it earlier would defeat the
    // check.
    if (tutorialEnabled && !gameCompleted && !playerCatched) OnStartTutorial();
    playerCatched = false;
    // The map's music starts here (unless the game is completed) once the music manager exists.
}

void GameManager::OnGameplaySceneFinished() {
    if (GamePlayController::instance) GamePlayController::instance->OnCloseGameplayScene();
    // The music manager hears that the scene closed once it exists.
}

// ---- game events ----

void GameManager::OnStartTutorial() {
    if (GamePlayController::instance) GamePlayController::instance->OnStartTutorial();
}

void GameManager::OnFinishTutorial() {
    Prefs::SetInt(prefs::kTutorialCompleted, 1);
    if (GamePlayController::instance) GamePlayController::instance->OnFinishTutorial();
    // Going through the setter turns off both the preference and the mirror field. With the field
    // left on, the next map to load would start the tutorial again.
    SetSettingsValue(CheckBoxType::TUTORIAL, 0);
}

// Only forwards to the controller. It leaves tutorialEnabled as it was, so the tutorial can start
// again in the next map.
void GameManager::OnFinishSceneTutorial() {
    if (GamePlayController::instance) GamePlayController::instance->OnFinishSceneTutorial();
}

// The flag stays up until LoadGameScene starts another game.
void GameManager::OnGameOver() {
    // Reported to analytics here once analytics exists.
    gameover = true;
}

void GameManager::OnCompleteGame() {
    // Reported to analytics here once analytics exists.
    gameCompleted = true;
    // The preference outlasts this game, whereas the gameCompleted field is lowered by the next
    // LoadGameScene.
    Prefs::SetInt(prefs::kGameCompleted, 1);
}

void GameManager::OnEndMusicMenu() {
    // The music manager closes the menu music here once it exists.
}

// ---- links ----

void GameManager::OpenRateURL() { StoreReview::RequestReview(GameLinks::Get().rateUrl); }

// The first use of the links, here or in OpenRateURL, loads the table. If the entry was missing or
// rejected, the address passed on is empty.
void GameManager::OnClickChapterTwo() {
    Application::OpenURL(GameLinks::Get().chapterTwoStoreUrl);
    // The click is reported to analytics with the platform text "Android" once analytics exists.
}
