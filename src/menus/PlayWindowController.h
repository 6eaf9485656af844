#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "src/core/GameTypes.h"
#include "src/menus/MenuWindowController.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

// One mode button of the play window (scene data).
struct GameModeButton {
    engine::Ref<engine::GameObject> button;  // carries the Image that takes the mode colours
    GameMode gameMode = GameMode::NORMAL;
};

// One rule row of the play window (scene data).
struct GameModeRuleUI {
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Text> ruleText;
};

// The main menu's play window: the four game modes and the rules of the selected one, and the
// button that starts a new game in it.
class PlayWindowController : public MenuWindowController {
public:
    static inline PlayWindowController* instance = nullptr;

    std::vector<GameModeButton> gameModeButtons;  // scene data
    engine::Ref<engine::Transform> backgroundContent;
    engine::Ref<engine::Transform> foregroundContent;  // drawn in front: the selected mode
    std::vector<GameModeRuleUI> gameModeRules;
    engine::Color selectedGameModeColor = engine::Color::white();
    engine::Color notSelectedGameModeColor = engine::Color::white();
    bool opened = false;

    void Awake() override;
    void OnDestroy() override;

    void ShowWindow() override;
    void OnSelectGameMode(GameMode mode, bool forceSelect);

    // Whether the mode's button is the one drawn in front.
    bool IsShownSelected(GameMode mode) const;

private:
    void OnSelectNewGameMode();
    static void Colour(const GameModeButton& entry, engine::Color color);
};
