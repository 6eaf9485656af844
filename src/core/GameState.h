#pragma once
#include <optional>

#include "src/core/GameModeData.h"
#include "src/core/GameTypes.h"

// The stored settings as the game applies them and the state of the game in progress. The game
// manager owns and writes them; every feature may read them.
struct GameState {
    static inline GameState* current = nullptr;

    // Settings (mirrors of the stored values).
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

    // The game in progress.
    bool gameover = false;
    bool playerCatched = false;
    bool gameCompleted = false;
    bool gameStarted = false;
    int extraLifeUsedAmount = 0;
    int totalLifeAmount = 2;

    int currentLifes() const { return totalLifeAmount - extraLifeUsedAmount; }

    // What the menu windows ask of the game manager, which stores and applies each value. A bare
    // GameState (a test's fixture) has no store: it answers 0 and keeps nothing.
    virtual ~GameState() = default;
    virtual int GetSettingsValue(CheckBoxType) { return 0; }
    virtual void SetSettingsValue(CheckBoxType, int) {}
    virtual float GetSettingsValue(SliderType) { return 0.f; }
    virtual void SetSettingsValue(SliderType, float) {}
    virtual void OnChangeSelectedGameMode(int mode) { selectedGameMode = mode; }
    virtual std::optional<GameModeData> GetGameModeData(GameMode) const { return std::nullopt; }
    virtual void LoadGameScene() {}
    virtual void OnCompleteGame() { gameCompleted = true; }
    // The tutorial's scene part, or the whole tutorial, is over (the game manager stores and tells).
    virtual void OnFinishTutorial() { tutorialEnabled = false; }
    virtual void OnFinishSceneTutorial() {}
};
