#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "src/core/GameModeData.h"
#include "src/core/GameTypes.h"

// The one object that lives for the whole run: the stored settings, the state of the game in progress
// (lives used, caught / game over / completed) and the mapping between maps and build indices.
class GameManager : public engine::Component {
public:
    static inline GameManager* instance = nullptr;

    bool tutorialEnabled = false;
    bool bloodEnabled = false;
    bool lightEffectsEnabled = false;
    bool soundEnabled = false;  // kept for the settings layout; nothing reads it
    bool musicEnabled = false;
    int selectedGraphics = 0;
    int selectedLanguage = 1;
    float sensibility = 0.f;
    float interfaceTransparency = 0.f;
    float joystick_size = 0.f;
    float musicVolume = 0.f;
    float soundVolume = 0.f;
    int selectedGameMode = 1;
    int selectedHintType = 1;
    std::vector<GameModeData> gameModes;  // scene data
    bool logEnabled = false;              // scene data
    bool gameover = false;
    bool playerCatched = false;
    bool gameCompleted = false;
    bool gameStarted = false;
    int extraLifeUsedAmount = 0;
    int totalLifeAmount = 2;
    bool testCustomScene = false;
    int startCustomScene = 0;

    int currentLifes() const { return totalLifeAmount - extraLifeUsedAmount; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Settings: read or write the stored value, update the mirror field and apply it.
    int GetSettingsValue(CheckBoxType type);
    void SetSettingsValue(CheckBoxType type, int value);
    float GetSettingsValue(SliderType type);
    void SetSettingsValue(SliderType type, float value);
    void OnChangeSelectedGameMode(int mode);
    void OnChangeSelectedHintType(int type);
    std::optional<GameModeData> GetGameModeData(GameMode mode) const;
    void SelectCurrentLanguageByName(const std::string& languageName);
    void OnSelectLanguage(bool reloadScene);
    void DeletePrefs();

    // Scenes.
    GameScene CurrentScene() const;
    int GetSceneID(GameScene scene) const;
    GameScene GetScene(int buildIndex) const;
    void LoadGameScene();
    void OnChangeGameplayScene(int buildIndex, float fadeOutTime);

    // Called by the transition manager.
    void OnMenuSceneLoaded();
    void OnMenuSceneFinished() {}
    void OnGameplaySceneLoaded();
    void OnGameplaySceneFinished();

    // Game events.
    void OnStartTutorial();
    void OnFinishTutorial();
    void OnFinishSceneTutorial();
    void OnGameOver();
    void OnCompleteGame();
    void OnPlayerCatched() { playerCatched = true; }
    void OnEndMusicMenu();

    // Links.
    void OpenRateURL();
    void OnClickChapterTwo();

    // The name of a language code of the settings (1 English .. 7 French), or "" outside 1..7.
    static std::string LanguageName(int code);

private:
    void Initialize();
    void ApplyLanguage(int code, bool fromStore);
};
