/*
 * Keeps a settings box in step with the value stored in GameState. Start looks for other boxes of
 * the same type, and whether there are some decides if the box acts as a toggle or as one option
 * of a choice. Each change of state then rebinds the button's click to the handler that fits.
 */
#include "src/menus/CustomCheckboxBehaviour.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "src/core/GameState.h"
#include "src/core/PreferenceKeys.h"

using namespace engine;

namespace {
constexpr const char* kSwitchSound = "click_switch";
}

void CustomCheckboxBehaviour::Start() { Initialize(); }

void CustomCheckboxBehaviour::OnEnable() {
    // Until Initialize has run, btn and otherChecks are unset, so an earlier enable leaves the
    // work to Start.
    if (initialized_) Refresh();
}

void CustomCheckboxBehaviour::Initialize() {
    initialized_ = true;
    btn = GetComponent<Button>();
    otherChecks.clear();
    for (CustomCheckboxBehaviour* other : World::current->FindObjectsOfType<CustomCheckboxBehaviour>(true))
        if (other != this && other->checkBoxType == checkBoxType) otherChecks.emplace_back(other);
    Refresh();
}

void CustomCheckboxBehaviour::Refresh() {
    isEnabled = GameState::current && GameState::current->GetSettingsValue(checkBoxType) == enabledValue;
    UpdateEvents();
    UpdateGraphics();
}

void CustomCheckboxBehaviour::UpdateEvents() {
    if (!btn) {
        Log::Warning("Un checkbox de tipo " + ToString(checkBoxType) + " no tiene Button");
        return;
    }
    btn->onClick.RemoveAllListeners();
    // An option of a choice keeps OnSelect even while it is on. OnSelect then returns at once, so
    // pressing the chosen option cannot leave the choice empty.
    if (isMultipleCheck() || !isEnabled)
        btn->onClick.AddListener([this] { OnSelect(); });
    else
        btn->onClick.AddListener([this] { OnUnselect(); });
}

void CustomCheckboxBehaviour::OnSelect() {
    if (isEnabled) return;
    isEnabled = true;
    // Stores and applies at once (a language reloads the menu after a short fade).
    if (GameState::current) GameState::current->SetSettingsValue(checkBoxType, enabledValue);
    UpdateEvents();
    UpdateGraphics();
    for (const Ref<CustomCheckboxBehaviour>& other : otherChecks)
        if (other) other->OnUnselect();
    AudioManager::Get().PlaySound(kSwitchSound);
}

void CustomCheckboxBehaviour::OnUnselect() {
    // The tutorial cannot be switched off before it has been played through once.
    if (checkBoxType == CheckBoxType::TUTORIAL && Prefs::GetInt(prefs::kTutorialCompleted, 0) == 0) return;
    isEnabled = false;
    UpdateEvents();
    UpdateGraphics();
    if (isMultipleCheck()) return;  // the option chosen instead has stored its value
    // A lone toggle stores 0 for off, so its enabledValue has to differ from 0, or the next
    // Refresh would show it as on.
    if (GameState::current) GameState::current->SetSettingsValue(checkBoxType, 0);
    AudioManager::Get().PlaySound(kSwitchSound);
}

void CustomCheckboxBehaviour::UpdateGraphics() {
    if (checkGraphic) checkGraphic->SetActive(isEnabled);
}

void CustomCheckboxBehaviour::ClickFromScript() {
    if (btn) btn->Press();
}
