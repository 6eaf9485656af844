/*
 * Lets the player choose a game mode and shows that mode's rules. A mode button's press and the
 * window's opening both lead to OnSelectGameMode, which stores the mode in GameState::current and
 * puts the buttons and rule rows back to their unselected look. OnSelectNewGameMode then reads the
 * mode back from that state, brings its button forward and fills the rows. The reset has to come
 * first, because the second step touches just what the new mode needs.
 */
#include "src/menus/PlayWindowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/core/GameState.h"
#include "src/core/UiKeys.h"
#include "src/services/CrossPromoManager.h"

using namespace engine;

void PlayWindowController::Awake() {
    instance = this;
    AwakeWindow("playsettings_clickopen", "playsettings_clickclose");
    const std::pair<const char*, GameMode> modes[] = {
        {"playsettings_select_ghostmode", GameMode::GHOST},
        {"playsettings_select_normalmode", GameMode::NORMAL},
        {"playsettings_select_hardmode", GameMode::HARD},
        {"playsettings_select_extrememode", GameMode::EXTREME},
    };
    // The handler keeps its own copy of the mode, since the local array is gone by the time a
    // button is pressed. It passes false, so pressing the mode already chosen changes nothing.
    for (const auto& [key, mode] : modes)
        UiKeys::Register(key, this, [this, mode = mode](GameObject*) { OnSelectGameMode(mode, false); });
}

void PlayWindowController::OnDestroy() {
    MenuWindowController::OnDestroy();
    // Another instance may have taken the pointer in its Awake, and it must keep it.
    if (instance == this) instance = nullptr;
}

void PlayWindowController::ShowWindow() {
    MenuWindowController::ShowWindow();
    const GameState* state = GameState::current;
    // Forced, because the mode passed is the one already stored and the equality check would
    // return before anything is painted. Without a state the fallback 1 has no effect:
    // OnSelectGameMode returns at once.
    OnSelectGameMode(static_cast<GameMode>(state ? state->selectedGameMode : 1), true);
    // One cross-promotion notice at most: on the first opening after a game started in this run.
    if (state && state->gameStarted && !opened) {
        opened = true;
        if (CrossPromoManager::instance) CrossPromoManager::instance->OnShowInterstitialAd();
    }
}

void PlayWindowController::OnSelectGameMode(GameMode mode, bool forceSelect) {
    GameState* state = GameState::current;
    if (!state) return;
    if (!forceSelect && static_cast<int>(mode) == state->selectedGameMode) return;
    state->OnChangeSelectedGameMode(static_cast<int>(mode));
    for (const GameModeButton& entry : gameModeButtons) {
        if (!entry.button) continue;
        if (backgroundContent) {
            entry.button->transform().SetParent(backgroundContent.get(), false);
            // Each button goes ahead of those moved before it, so entries 0, 1, 2, 3 end up as 3,
            // 2, 1, 0.
            entry.button->transform().SetAsFirstSibling();
        }
        Colour(entry, notSelectedGameModeColor);
    }
    for (const GameModeRuleUI& rule : gameModeRules)
        if (rule.content) rule.content->SetActive(false);
    OnSelectNewGameMode();
}

// Dereferences the state unchecked and expects hidden rows; OnSelectGameMode ensures both before
// calling.
void PlayWindowController::OnSelectNewGameMode() {
    const GameState* state = GameState::current;
    const auto selected = static_cast<GameMode>(state->selectedGameMode);
    for (const GameModeButton& entry : gameModeButtons) {
        if (entry.gameMode != selected || !entry.button) continue;
        if (foregroundContent) {
            entry.button->transform().SetParent(foregroundContent.get(), false);
            entry.button->transform().SetAsFirstSibling();
        }
        Colour(entry, selectedGameModeColor);
    }
    const auto data = state->GetGameModeData(selected);
    if (!data) {
        Log::Warning("PlayWindowController: no rules for the game mode " + ToString(selected));
        return;
    }
    if (data->rules.size() > gameModeRules.size())
        Log::Warning("PlayWindowController: the mode " + ToString(selected) + " has more rules than rows");
    // The shorter list sets the limit: with 5 rules and 3 rows the first 3 rules show, with 2
    // rules the third row stays hidden.
    for (size_t i = 0; i < data->rules.size() && i < gameModeRules.size(); ++i) {
        const GameModeRuleUI& row = gameModeRules[i];
        if (row.content) row.content->SetActive(true);
        if (row.ruleText) row.ruleText->SetText(LocalizationManager::GetTranslation(data->rules[i]));
    }
}

// Judges by the button's actual parent, not by the stored mode, so without a foregroundContent the
// answer is false.
bool PlayWindowController::IsShownSelected(GameMode mode) const {
    for (const GameModeButton& entry : gameModeButtons)
        if (entry.gameMode == mode && entry.button && foregroundContent)
            return entry.button->transform().parent() == foregroundContent.get();
    return false;
}

// The entry's button must be set; both callers skip entries without one.
void PlayWindowController::Colour(const GameModeButton& entry, Color color) {
    if (Image* image = entry.button->GetComponent<Image>()) image->color = color;
}
