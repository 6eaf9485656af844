#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "src/core/GameModeData.h"
#include "src/core/GameState.h"
#include "src/core/GameTypes.h"

// The one object that lives for the whole run: it reads, stores and applies the settings, keeps the
// state of the game in progress (lives used, caught / game over / completed; both are GameState, which
// every feature may read) and starts and ends games and scenes.
class GameManager : public engine::Component, public GameState {
public:
    static inline GameManager* instance = nullptr;

    std::vector<GameModeData> gameModes;  // scene data
    bool logEnabled = false;              // scene data
    bool testCustomScene = false;
    int startCustomScene = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Settings: read or write the stored value, update the mirror field and apply it.
    int GetSettingsValue(CheckBoxType type) override;
    void SetSettingsValue(CheckBoxType type, int value) override;
    float GetSettingsValue(SliderType type) override;
    void SetSettingsValue(SliderType type, float value) override;
    void OnChangeSelectedGameMode(int mode) override;
    void OnChangeSelectedHintType(int type);
    std::optional<GameModeData> GetGameModeData(GameMode mode) const override;
    void SelectCurrentLanguageByName(const std::string& languageName);
    void OnSelectLanguage(bool reloadScene);
    void DeletePrefs();

    // Scenes.
    GameScene CurrentScene() const;
    int GetSceneID(GameScene scene) const;
    GameScene GetScene(int buildIndex) const;
    void LoadGameScene() override;
    void OnChangeGameplayScene(int buildIndex, float fadeOutTime);

    // Called by the transition manager.
    void OnMenuSceneLoaded();
    void OnMenuSceneFinished() {}
    void OnGameplaySceneLoaded();
    void OnGameplaySceneFinished();

    // Game events.
    void OnStartTutorial();
    void OnFinishTutorial() override;
    void OnFinishSceneTutorial() override;
    void OnGameOver();
    void OnCompleteGame() override;
    void OnPlayerCatched() { playerCatched = true; }
    void OnEndMusicMenu();

    // Links.
    void OpenRateURL();
    void OnClickChapterTwo();

    // The name of a language code of the settings (1 English .. 7 French), or "" outside 1..7.
    static std::string LanguageName(int code);

private:
    void Initialize();
    void ApplySlider(SliderType type, float value);
    void RegisterUiKeys();
    void ApplyLanguage(int code, bool fromStore);
};
