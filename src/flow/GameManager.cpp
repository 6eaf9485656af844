/*
 * Holds the state that outlives a scene, namely the settings and the progress flags, and passes
 * scene changes and game events on to the other subsystems. Awake publishes the object, loads and
 * applies the stored settings and registers its UI keys. Each setting goes through a getter or
 * setter that keeps three things in step: the stored preference, the GameState field and the
 * system it acts on. Scene changes are handed to TransitionManager; the loaded and finished
 * callbacks then notify the gameplay controller and the music before raising the matching
 * GameEvents.
 */
#include "src/core/GameEvents.h"
#include "src/audio/MusicManager.h"
#include "src/flow/GameManager.h"

#include <array>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Cursor.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "src/core/GameLinks.h"
#include "src/core/PreferenceKeys.h"
#include "src/core/SceneTable.h"
#include "src/core/UiKeys.h"
#include "src/flow/GamePlayController.h"
#include "src/flow/TransitionManager.h"
#include "src/hud/GameUIManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzlesManager.h"
#include "src/player/SimpleSmoothMouseLook.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/ReviewPrompt.h"
#include "src/menus/SelectMapWindowController.h"
#include "src/flow/GameplayPauseController.h"
#include "src/core/Gameplay.h"
#include "src/tutorial/TutorialController.h"
#include "engine/core/Time.h"
#include "engine/platform/StoreReview.h"

using namespace engine;

namespace {
// The position is the language code minus one, and that code is stored in the preferences. Add new
// languages at the end: reordering would change what players have already chosen.
constexpr std::array<const char*, 7> kLanguageNames = {"English", "Spanish",  "Russian", "Portuguese",
                                                       "German",  "Chinese", "French"};
}

std::string GameManager::LanguageName(int code) {
    // Codes start at 1: 1 is English, 7 is French. A code outside the table gives an empty name,
    // which OnSelectLanguage takes as "keep the current language".
    if (code < 1 || code > static_cast<int>(kLanguageNames.size())) return {};
    return kLanguageNames[static_cast<size_t>(code - 1)];
}

void GameManager::Awake() {
    // Both pointers are set before Initialize, because applying the settings calls into other
    // components.
    instance = this;
    GameState::current = this;
    // The progress flags live in this object, so it has to survive the change from one scene to
    // the next.
    Object::DontDestroyOnLoad(gameObject());
    if (logEnabled) Log::Info("Game Manager inicializado!");
    Initialize();
    RegisterUiKeys();
    // The game's own review requests wait while a map is not simply being played.
    ReviewPrompt::gameBusy = [] {
        // The function captures nothing and looks up each instance when called, so it does not
        // depend on this manager staying alive.
        const Gameplay* gameplay = Gameplay::instance;
        if (!gameplay) return false;
        const bool mapWindowOpen = SelectMapWindowController::instance && SelectMapWindowController::instance->isOpen();
        const bool paused = GameplayPauseController::instance && GameplayPauseController::instance->paused;
        const GameplayState state = gameplay->currentGameplayState();
        const bool leaving =
            state == GameplayState::Ending || state == GameplayState::Catched || state == GameplayState::GameOver;
        // The final sequence and its end window are not interrupted either, nor a cut scene (the
        // van arriving, with its skip button).
        const bool finale = GameState::current && GameState::current->gameCompleted;
        const GameUIManager* hud = GameUIManager::instance;
        // A visible skip button counts as a cut scene even when cutSceneEnabled is off.
        const bool cutScene = hud && (hud->cutSceneEnabled || (hud->skipIntroButton && hud->skipIntroButton->activeSelf()));
        // The time scale test also catches a window that freezes the game without setting one of
        // the flags above.
        return leaving || finale || cutScene || mapWindowOpen || paused || Time::timeScale <= 0.f;
    };
    // Started from a later scene: begin the program properly.
    if (!TransitionManager::instance) SceneManager::LoadScene(SceneTable::Get().logo());
}

void GameManager::Start() {
    Prefs::GetInt(prefs::kRecurrentUser, 0);
    Prefs::SetInt(prefs::kRecurrentUser, 1);
}

void GameManager::OnDestroy() {
    // The registered handlers capture this object, so they must go before it does.
    UiKeys::UnregisterAll(this);
    if (GameState::current == this) GameState::current = nullptr;
    if (instance == this) instance = nullptr;
}

void GameManager::Initialize() {
    selectedGameMode = Prefs::GetInt(prefs::kSelectedGameMode, prefs::kDefaultGameMode);
    selectedHintType = Prefs::GetInt(prefs::kSelectedHintType, prefs::kDefaultHintType);
    // The returned values are dropped on purpose: each getter also writes the field and applies
    // the setting.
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

namespace {
// Each stored setting: its preference key, its default and the GameState field that mirrors it.
// The on/off settings are stored as 0/1.
struct ToggleSetting {
    CheckBoxType type;
    const char* key;
    int defaultValue;
    // A pointer to member lets one piece of code read and write whichever field the row names.
    bool GameState::*field;
};
// GRAPHICS_QUALITY and LANGUAGE have no row: they hold a number and need more than a field update.
// Find gives null for them and the callers go on to their own branches.
constexpr ToggleSetting kToggles[] = {
    {CheckBoxType::TUTORIAL, prefs::kTutorialEnabled, prefs::kDefaultTutorialEnabled, &GameState::tutorialEnabled},
    {CheckBoxType::BLOOD, prefs::kBloodEnabled, prefs::kDefaultBloodEnabled, &GameState::bloodEnabled},
    {CheckBoxType::LIGHT_EFFECTS, prefs::kLightEffectsEnabled, prefs::kDefaultLightEffectsEnabled,
     &GameState::lightEffectsEnabled},
};

struct SliderSetting {
    SliderType type;
    const char* key;
    float defaultValue;
    float GameState::*field;
};
// Every slider type needs a row here: the slider methods use the result of Find without a null
// test.
constexpr SliderSetting kSliders[] = {
    {SliderType::MUSIC, prefs::kMusicVolume, prefs::kDefaultMusicVolume, &GameState::musicVolume},
    {SliderType::SOUND, prefs::kSoundVolume, prefs::kDefaultSoundVolume, &GameState::soundVolume},
    {SliderType::SENSIBILITY, prefs::kSensibility, prefs::kDefaultSensibility, &GameState::sensibility},
    {SliderType::INTERFACE, prefs::kTransparency, prefs::kDefaultTransparency, &GameState::interfaceTransparency},
    {SliderType::JOYSTICK, prefs::kJoystick, prefs::kDefaultJoystick, &GameState::joystick_size},
};

// N is deduced from the array, so a table can grow without a change here. The first matching row
// wins; null means the type has none.
template <class Setting, size_t N, class Type>
const Setting* Find(const Setting (&table)[N], Type type) {
    for (const Setting& setting : table)
        if (setting.type == type) return &setting;
    return nullptr;
}
}  // namespace

int GameManager::GetSettingsValue(CheckBoxType type) {
    if (const ToggleSetting* toggle = Find(kToggles, type)) {
        const int value = Prefs::GetInt(toggle->key, toggle->defaultValue);
        // Only exactly 1 means on. A stored 2 would be returned as 2 while the field becomes
        // false.
        this->*toggle->field = value == 1;
        return value;
    }
    if (type == CheckBoxType::GRAPHICS_QUALITY) {
        selectedGraphics = Prefs::GetInt(prefs::kGraphicsQuality, prefs::kDefaultGraphicsQuality);
        QualitySettings::SetQualityLevel(selectedGraphics);
        return selectedGraphics;
    }
    // LANGUAGE: until the player chooses one, the system's language (applied, not stored).
    if (!Prefs::HasKey(prefs::kLanguage)) {
        // As the choice is not stored, the next start asks the system again and follows a changed
        // system language.
        SelectCurrentLanguageByName(Application::systemLanguage());
        OnSelectLanguage(false);
        return selectedLanguage;
    }
    selectedLanguage = Prefs::GetInt(prefs::kLanguage, 1);
    // False because this only loads the setting: true would start a fade to the menu at each
    // launch.
    OnSelectLanguage(false);
    return selectedLanguage;
}

void GameManager::SetSettingsValue(CheckBoxType type, int value) {
    if (const ToggleSetting* toggle = Find(kToggles, type)) {
        Prefs::SetInt(toggle->key, value);
        this->*toggle->field = value == 1;
    } else if (type == CheckBoxType::GRAPHICS_QUALITY) {
        Prefs::SetInt(prefs::kGraphicsQuality, value);
        selectedGraphics = value;
        QualitySettings::SetQualityLevel(value);
    } else {
        Prefs::SetInt(prefs::kLanguage, value);
        selectedLanguage = value;
        // The code is stored and mirrored first, since OnSelectLanguage takes the name from
        // selectedLanguage. True reloads the menu.
        OnSelectLanguage(true);
    }
}

float GameManager::GetSettingsValue(SliderType type) {
    const SliderSetting& setting = *Find(kSliders, type);
    const float value = Prefs::GetFloat(setting.key, setting.defaultValue);
    // Reading a slider also applies it, so showing the JOYSTICK slider resizes the joystick to the
    // stored value.
    ApplySlider(type, value);
    return value;
}

void GameManager::SetSettingsValue(SliderType type, float value) {
    // Stored as given, with no limits applied: the caller has to pass a value in the slider's
    // range.
    Prefs::SetFloat(Find(kSliders, type)->key, value);
    ApplySlider(type, value);
}

// Mirrors the value and applies it where it acts.
void GameManager::ApplySlider(SliderType type, float value) {
    // The field comes first: UpdateSensibility, OnUpdateInterface and UpdateJoystickSize take no
    // argument, so the new value must already be in place. If their object is not in the scene,
    // the field still keeps the value.
    this->*Find(kSliders, type)->field = value;
    switch (type) {
        case SliderType::MUSIC: AudioManager::Get().SetPlaylistMasterVolume(value); break;
        case SliderType::SOUND: AudioManager::Get().SetMasterVolume(value); break;
        case SliderType::SENSIBILITY:
            if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->UpdateSensibility();
            break;
        case SliderType::INTERFACE:
            if (GameUIManager::instance) GameUIManager::instance->OnUpdateInterface();
            break;
        case SliderType::JOYSTICK:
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

std::optional<GameModeData> GameManager::GetGameModeData(GameMode mode) const {
    // Returns a copy of the first match; a mode missing from the scene data gives nullopt, which
    // callers must handle.
    for (const GameModeData& data : gameModes)
        if (data.mode == mode) return data;
    return std::nullopt;
}

void GameManager::SelectCurrentLanguageByName(const std::string& languageName) {
    // English unless a name matches. "Russian" is at index 2 and gives code 3; a language the game
    // does not list keeps 1.
    selectedLanguage = 1;
    for (size_t i = 0; i < kLanguageNames.size(); ++i)
        if (languageName == kLanguageNames[i]) selectedLanguage = static_cast<int>(i) + 1;
}

void GameManager::OnSelectLanguage(bool reloadScene) {
    const std::string name = LanguageName(selectedLanguage);
    if (!name.empty()) LocalizationManager::SetCurrentLanguage(name);
    // Every text is translated again by reloading the menu.
    if (reloadScene && TransitionManager::instance) TransitionManager::instance->FadeOut(SceneTable::Get().menu(), 0.5f);
}

void GameManager::DeletePrefs() { Prefs::DeleteAll(); }

// ---- scenes ----

GameScene GameManager::CurrentScene() const {
    // A scene that is not gameplay reads as MENU, whereas GetScene below turns such an index into
    // BARRIO.
    return SceneTable::Get().ActiveGameplayScene().value_or(GameScene::MENU);
}

int GameManager::GetSceneID(GameScene scene) const {
    return SceneTable::Get().BuildIndex(scene);
}

GameScene GameManager::GetScene(int buildIndex) const {
    const SceneTable& table = SceneTable::Get();
    return table.IsGameplay(buildIndex) ? table.SceneAt(buildIndex).value_or(GameScene::BARRIO) : GameScene::BARRIO;
}

void GameManager::LoadGameScene() {
    AudioManager::Get().playlistController(0).FadeToVolume(0.f, 1.f, [this] { OnEndMusicMenu(); });
    if (TransitionManager::instance) TransitionManager::instance->FadeOut(SceneTable::Get().BuildIndex(GameScene::BARRIO), 1.f);
    // A new game starts with clean flags. They must be cleared before OnGameplaySceneLoaded reads
    // them: a leftover gameCompleted or playerCatched would suppress the tutorial there.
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
    // Only a return from a scene with an index above the menu's clears the per-game data; reaching
    // the menu from an earlier scene has nothing to reset.
    if (TransitionManager::instance && TransitionManager::instance->previousScene > SceneTable::Get().menu()) {
        // The per-game data go: the tutorial's, the item catalogue's, then the puzzle registry's (the
        // hints window clears its own when the menu loads).
        if (TutorialController::instance) TutorialController::instance->ResetData();
        if (InteractableItemsManager::instance) InteractableItemsManager::instance->ResetData();
        if (PuzlesManager::instance) PuzlesManager::instance->ResetData();
        if (SimpleSmoothMouseLook::instance) SimpleSmoothMouseLook::instance->gameObject().SetActive(false);
    }
    // The menu takes the pointer: a game played with the mouse look left the cursor locked.
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
    if (MusicManager::instance) MusicManager::instance->OnMenuSceneLoaded();
    // Raised last, so listeners find the old game's data already reset and the cursor free.
    GameEvents::menuSceneLoaded.Raise();
}

void GameManager::OnGameplaySceneLoaded() {
    // The controller is initialized first, because OnStartTutorial below calls into it.
    if (GamePlayController::instance) GamePlayController::instance->OnInitializeGameplay();
    // Reads playerCatched before the next line clears it. In the other order the tutorial would
    // start again when the scene loads after a catch.
    if (tutorialEnabled && !gameCompleted && !playerCatched) OnStartTutorial();
    playerCatched = false;
    if (!gameCompleted && MusicManager::instance) MusicManager::instance->OnGamePlaySceneLoaded();
    GameEvents::gameplaySceneLoaded.Raise(CurrentScene());
}

void GameManager::OnGameplaySceneFinished() {
    if (GamePlayController::instance) GamePlayController::instance->OnCloseGameplayScene();
    if (MusicManager::instance) MusicManager::instance->OnGamePlaySceneClosed();
    // CurrentScene asks for the active scene, so this callback has to run while the closing scene
    // is still the active one.
    GameEvents::gameplaySceneClosed.Raise(CurrentScene());
}

// ---- game events ----

void GameManager::OnStartTutorial() {
    if (GamePlayController::instance) GamePlayController::instance->OnStartTutorial();
    GameEvents::tutorialStarted.Raise();
}

void GameManager::OnFinishTutorial() {
    Prefs::SetInt(prefs::kTutorialCompleted, 1);
    if (GamePlayController::instance) GamePlayController::instance->OnFinishTutorial();
    // Goes through the setter so that both the preference and tutorialEnabled change: the next
    // gameplay scene then starts without a tutorial.
    SetSettingsValue(CheckBoxType::TUTORIAL, 0);
    GameEvents::tutorialFinished.Raise();
}

void GameManager::OnFinishSceneTutorial() {
    // Ends one scene's part only: the tutorial setting stays on, so the next scene can start its
    // own.
    if (GamePlayController::instance) GamePlayController::instance->OnFinishSceneTutorial();
}

void GameManager::OnGameOver() {
    // Set before the event, so a listener that reads the flag already sees the game as over.
    gameover = true;
    GameEvents::gameOver.Raise();
}

void GameManager::OnCompleteGame() {
    gameCompleted = true;
    // The preference outlasts this game, while the gameCompleted field is cleared by the next
    // LoadGameScene.
    Prefs::SetInt(prefs::kGameCompleted, 1);
    GameEvents::gameCompleted.Raise();
}

void GameManager::OnEndMusicMenu() {
    // Called back by the playlist fade that LoadGameScene starts, so the music manager hears of
    // the closed menu only then.
    if (MusicManager::instance) MusicManager::instance->OnSceneMenuClosed();
}

// ---- links ----

void GameManager::RegisterUiKeys() {
    // Registered with this object as owner, which is what lets OnDestroy remove both keys with one
    // UnregisterAll.
    UiKeys::Register("chapter_two_clickbutton", this, [this](engine::GameObject*) { OnClickChapterTwo(); });
    UiKeys::Register("rate_clickevent", this, [this](engine::GameObject*) { OpenRateURL(); });
}

// The player pressed a rate button: the review dialog asks again, and its "rate" opens the page.
void GameManager::OpenRateURL() {
    // Without a prompt object in place, the store's own review request is made directly.
    if (ReviewPrompt::instance)
        ReviewPrompt::instance->Offer(true);
    else
        StoreReview::RequestReview();
}

void GameManager::OnClickChapterTwo() {
    // The page opens whether or not an analytics manager exists to record the click.
    Application::OpenURL(GameLinks::Get().chapterTwoStoreUrl);
    if (AnalyticsManager::instance) AnalyticsManager::instance->OnClickZaffle("Android");
}
