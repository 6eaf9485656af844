/*
 * Exposes the menu code by name in three ways: types with the fields that scene data can fill,
 * probes that report live state, and scenario commands that move a scripted finger.
 * RegisterMenusTypes runs the whole set, including the van's map window. The probes and commands
 * look up their objects when they are used and not when they are registered, so they hold no
 * pointers to scene objects and can be set up before a scene exists. A probe whose object is
 * absent usually answers nullopt, which keeps "nothing there" apart from false, zero or an empty
 * text.
 */
#include "src/menus/MenusTypes.h"

#include "engine/platform/Application.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Prefs.h"
#include "engine/serialize/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "src/menus/CompleteGameWindowController.h"
#include "src/menus/CreditsWindowController.h"
#include "src/menus/CustomCheckboxBehaviour.h"
#include "src/menus/CustomSlider.h"
#include "src/menus/GameOverWindowController.h"
#include "src/menus/LanguageCheckBoxBehaviour.h"
#include "src/menus/LanguageWindowController.h"
#include "src/menus/LogoBehaviour.h"
#include "src/menus/LogoClip.h"
#include "src/menus/MenuSettingsWindowController.h"
#include "src/menus/FirstMenuController.h"
#include "src/menus/PlayWindowController.h"
#include "src/menus/QuitButtonBehaviour.h"
#include "src/menus/RateButtonBehaviour.h"
#include "src/menus/MapSelectionItemBehaviour.h"
#include "src/menus/ScrollController.h"
#include "src/menus/SelectMapWindowController.h"

using namespace engine;

namespace {

// The quoted strings are the names the registry is given. When a C++ member is renamed, its string
// has to stay as it is for existing scene data to match.
void RegisterWindows() {
    TypeRegistry::Component<MenuWindowController>("MenuWindowController")
        .Field("window", &MenuWindowController::window)
        .Field("hideWhileOpen", &MenuWindowController::hideWhileOpen);
    // Base refers to the parent's entry, which already lists `window` and `hideWhileOpen`, so a
    // subclass adds just its own fields.
    TypeRegistry::Component<CreditsWindowController>("CreditsWindowController").Base<MenuWindowController>();
    TypeRegistry::Component<GameOverWindowController>("GameOverWindowController").Base<MenuWindowController>();
    TypeRegistry::Component<CompleteGameWindowController>("CompleteGameWindowController")
        .Base<MenuWindowController>()
        .Field("backButton", &CompleteGameWindowController::backButton)
        .Field("rateButton", &CompleteGameWindowController::rateButton)
        .Field("zaffleButton", &CompleteGameWindowController::zaffleButton);
    TypeRegistry::Component<LanguageWindowController>("LanguageWindowController")
        .Base<MenuWindowController>()
        .Field("selectedColor", &LanguageWindowController::selectedColor)
        .Field("unselectedColor", &LanguageWindowController::unselectedColor);
    // The link addresses are left out because Awake overwrites them from the links table.
    TypeRegistry::Component<MenuSettingsWindowController>("MenuSettingsWindowController")
        .Base<MenuWindowController>();
    TypeRegistry::Record<GameModeButton>("GameModeButton")
        .Field("button", &GameModeButton::button)
        .Field("gameMode", &GameModeButton::gameMode);
    TypeRegistry::Record<GameModeRuleUI>("GameModeRuleUI")
        .Field("content", &GameModeRuleUI::content)
        .Field("ruleText", &GameModeRuleUI::ruleText);
    TypeRegistry::Component<FirstMenuController>("FirstMenuController").Field("versionText", &FirstMenuController::versionText);
    TypeRegistry::Component<QuitButtonBehaviour>("QuitButtonBehaviour");
    TypeRegistry::Component<RateButtonBehaviour>("RateButtonBehaviour")
        .Base<UIButtonBehaviour>()
        .Field("rateContent", &RateButtonBehaviour::rateContent)
        .Field("rateDoneContent", &RateButtonBehaviour::rateDoneContent);
    TypeRegistry::Component<PlayWindowController>("PlayWindowController")
        .Base<MenuWindowController>()
        .Field("gameModeButtons", &PlayWindowController::gameModeButtons)
        .Field("backgroundContent", &PlayWindowController::backgroundContent)
        .Field("foregroundContent", &PlayWindowController::foregroundContent)
        .Field("gameModeRules", &PlayWindowController::gameModeRules)
        .Field("selectedGameModeColor", &PlayWindowController::selectedGameModeColor)
        .Field("notSelectedGameModeColor", &PlayWindowController::notSelectedGameModeColor);
}

void RegisterSettingsControls() {
    // isEnabled and otherChecks are not listed: Initialize and Refresh work them out from the
    // scene and the stored settings.
    TypeRegistry::Component<CustomCheckboxBehaviour>("CustomCheckboxBehaviour")
        .Field("checkBoxType", &CustomCheckboxBehaviour::checkBoxType)
        .Field("enabledValue", &CustomCheckboxBehaviour::enabledValue)
        .Field("checkGraphic", &CustomCheckboxBehaviour::checkGraphic)
        .Field("clickName", &CustomCheckboxBehaviour::clickName);
    // The constructor has already set checkBoxType to LANGUAGE, and that stands unless scene data
    // sets the inherited field to something else.
    TypeRegistry::Component<LanguageCheckBoxBehaviour>("LanguageCheckBoxBehaviour").Base<CustomCheckboxBehaviour>();
    TypeRegistry::Component<CustomSlider>("CustomSlider").Base<Slider>().Field("sliderType", &CustomSlider::sliderType);
}

// Finds an object by name and returns its T component. The result is null both when no object is
// found and when the object has no T, so callers cannot tell the two cases apart.
template <class T>
T* Named(std::string_view name) {
    GameObject* object = GameObject::Find(name);
    return object ? object->GetComponent<T>() : nullptr;
}

void RegisterProbes() {
    // checkbox.<object>: whether that settings box is on; slider.<object>: the value it shows.
    Probes::Register("quitRequested", [] { return Application::quitRequested(); });
    Probes::RegisterPrefix("checkbox.", [](std::string_view name) -> std::optional<ProbeValue> {
        const CustomCheckboxBehaviour* box = Named<CustomCheckboxBehaviour>(name);
        if (!box) return std::nullopt;
        return box->isEnabled;
    });
    Probes::RegisterPrefix("slider.", [](std::string_view name) -> std::optional<ProbeValue> {
        // This is the slider's live value. During a drag it can differ from the stored setting,
        // which CustomSlider writes when the finger lifts.
        const CustomSlider* slider = Named<CustomSlider>(name);
        if (!slider) return std::nullopt;
        return slider->value;
    });
    // text.<object>: what a label shows (the language it is in).
    Probes::RegisterPrefix("text.", [](std::string_view name) -> std::optional<ProbeValue> {
        const Text* text = Named<Text>(name);
        if (!text) return std::nullopt;
        return text->text;
    });
    // storedInt.<key>, storedFloat.<key>: the preference as saved ("none" when it is not).
    Probes::RegisterPrefix("storedInt.", [](std::string_view key) -> std::optional<ProbeValue> {
        // Tested first because GetInt returns a number even for a key that was not saved, and that
        // number would look like a stored one.
        if (!Prefs::HasKey(std::string(key))) return "none";
        return Prefs::GetInt(std::string(key));
    });
    Probes::RegisterPrefix("storedFloat.", [](std::string_view key) -> std::optional<ProbeValue> {
        if (!Prefs::HasKey(std::string(key))) return "none";
        return Prefs::GetFloat(std::string(key));
    });
    // modeShownSelected.<MODE>: whether the play window draws that mode's button in front.
    Probes::RegisterPrefix("modeShownSelected.", [](std::string_view mode) -> std::optional<ProbeValue> {
        // NORMAL is just a starting value for Parse to replace. An unknown mode name answers
        // nullopt and does not report on NORMAL.
        GameMode parsed = GameMode::NORMAL;
        if (!Parse(mode, parsed) || !PlayWindowController::instance) return std::nullopt;
        return PlayWindowController::instance->IsShownSelected(parsed);
    });
}

// Where a finger presses a slider for `value`, in screen pixels: along the middle of its track.
std::optional<Vector2> SliderPoint(const Slider& slider, float value) {
    const RectTransform* track = slider.GetComponent<RectTransform>();
    // When both ends of the range are equal, no position on the track stands for a particular
    // value, so there is no point to give.
    if (!track || Mathf::Approximately(slider.minValue, slider.maxValue)) return std::nullopt;
    const Rect r = track->screenRect();
    // Turns the value into a share of the track. With a range of 0 to 10 and a track from x = 100
    // to x = 300, the value 2.5 gives 0.25 and so x = 150. A value of 12 is held at 1 and lands on
    // the right end, x = 300.
    const float along = Mathf::Clamp01(Mathf::InverseLerp(slider.minValue, slider.maxValue, value));
    return Vector2(Mathf::Lerp(r.xMin(), r.xMax(), along), r.center().y);
}

// slide NAME FROM TO SECONDS: a finger goes down on the settings slider of object NAME where FROM
// lies, moves evenly to TO over SECONDS and lifts, through the input feed as a player's finger.
void RegisterScenarioCommands() {
    ScenarioCommands::Register(
        "slide", "slide NAME FROM TO SECONDS",
        [](const ScenarioArgs& args, std::string& error) -> std::unique_ptr<ScenarioCommand> {
            float from = 0.f, to = 0.f, seconds = 0.f;
            // The count is checked first: `||` stops at the first failure, so args[1] to args[3]
            // are read only when there are four arguments. The values are limited to a wide fixed
            // range here, and SliderPoint later holds them to the slider's own range.
            if (args.size() != 4 || !ScenarioCommands::ParseFloat(args[1], -1000.f, 1000.f, from) ||
                !ScenarioCommands::ParseFloat(args[2], -1000.f, 1000.f, to) ||
                !ScenarioCommands::ParseFloat(args[3], 0.f, ScenarioCommands::kMaxSeconds, seconds)) {
                error = "usage: slide NAME FROM TO SECONDS (values from -1000 to 1000, seconds up to an hour)";
                return nullptr;
            }
            // The lambda below captures this copy by value, so it does not depend on `args` still
            // being there when it runs.
            const std::string name = args[0];
            return ScriptedInput::StraightStroke(
                [=](std::string& failure) -> std::optional<std::pair<Vector2, Vector2>> {
                    // The slider is looked up when the stroke asks for its end points and not
                    // while the command is parsed, so a script may name a slider that does not
                    // exist yet.
                    CustomSlider* slider = Named<CustomSlider>(name);
                    const auto a = slider ? SliderPoint(*slider, from) : std::nullopt;
                    const auto b = slider ? SliderPoint(*slider, to) : std::nullopt;
                    // A missing slider leaves both points empty, so the test ends at `!a` before
                    // the pointer is used. The points must be checked ahead of isActiveAndEnabled
                    // for that reason.
                    if (!a || !b || !slider->isActiveAndEnabled()) {
                        failure = "slide: no settings slider '" + name + "' on the screen";
                        return std::nullopt;
                    }
                    return std::make_pair(*a, *b);
                },
                seconds);
        });
}

void RegisterLogo() {
    // The three callbacks are not scene data: LogoBehaviour sets them in Start, before it calls
    // Prepare.
    TypeRegistry::Component<LogoClip>("LogoClip")
        .Field("timeline", &LogoClip::timeline)
        .Field("animated", &LogoClip::animated)
        .Field("skippable", &LogoClip::skippable);
    TypeRegistry::Component<LogoBehaviour>("LogoBehaviour").Field("vp", &LogoBehaviour::vp);
}

}  // namespace

// ---- the van's map window ----
namespace {

void RegisterMapWindowTypes() {
    TypeRegistry::Component<ScrollController>("ScrollController")
        .Field("controller", &ScrollController::controller)
        .Field("canScroll", &ScrollController::canScroll);
    TypeRegistry::Component<MapSelectionItemBehaviour>("MapSelectionItemBehaviour")
        .Field("button", &MapSelectionItemBehaviour::button)
        .Field("selectedIcon", &MapSelectionItemBehaviour::selectedIcon)
        .Field("locationName", &MapSelectionItemBehaviour::locationName)
        .Field("description", &MapSelectionItemBehaviour::description)
        .Field("icon", &MapSelectionItemBehaviour::icon);
    // Just the map and its entry are read from scene data. The terms, the icon and the colours are
    // absent here because they are not set in the scene.
    TypeRegistry::Record<MapData>("MapData").Field("scene", &MapData::scene).Field("item", &MapData::item);
    TypeRegistry::Component<SelectMapWindowController>("SelectMapWindowController")
        .Base<MenuWindowController>()
        .Field("mapDataItems", &SelectMapWindowController::mapDataItems)
        .Field("lifesCountText", &SelectMapWindowController::lifesCountText)
        .Field("scrollController", &SelectMapWindowController::scrollController)
        .Field("messageText", &SelectMapWindowController::messageText)
        .Field("notSelectedIconShade", &SelectMapWindowController::notSelectedIconShade);
}

// mapWindowOpen, mapWindowEntries ("BARRIO,CASETA,..."), mapWindowSelected (the map drawn as the current
// one, "" for none), mapWindowRefused / mapWindowMessage (the last refusal since it opened),
// mapWindowLives (the counter's text), mapWindowFocused (the map at the list's centre),
// mapWindowName.<SCENE> (the entry's name as shown).
void RegisterMapWindowProbes() {
    // Reads the static pointer anew on each call. The probes copy this lambda and not the pointer,
    // so they follow whichever window is current and not the one, if there was one, at
    // registration.
    const auto window = [] { return SelectMapWindowController::instance; };
    // Answers false when there is no window, where the other map window probes answer nullopt.
    Probes::Register("mapWindowOpen", [window]() -> std::optional<ProbeValue> { return window() && window()->isOpen(); });
    Probes::Register("mapWindowEntries", [window]() -> std::optional<ProbeValue> {
        if (!window()) return std::nullopt;
        std::string list;
        // Maps with no item are skipped, and the comma goes in front of each name but the first.
        // If BARRIO and CASETA have items and a map between them has none, the result is
        // "BARRIO,CASETA".
        for (const MapData& data : window()->mapDataItems)
            if (data.item) list += (list.empty() ? "" : ",") + ToString(data.scene);
        return list;
    });
    Probes::Register("mapWindowSelected", [window]() -> std::optional<ProbeValue> {
        if (!window()) return std::nullopt;
        // Goes by the entry's own flag, which SetLook keeps in step with how it is drawn. If
        // several were selected, the first in list order would be reported.
        for (const MapData& data : window()->mapDataItems)
            if (data.item && data.item->isSelected()) return ToString(data.scene);
        return std::string();
    });
    Probes::Register("mapWindowRefused", [window]() -> std::optional<ProbeValue> {
        if (!window()) return std::nullopt;
        // lastRefused may hold no value, so it is tested before it is dereferenced. The empty
        // string means that there is a window but no refusal.
        return window()->lastRefused() ? ToString(*window()->lastRefused()) : std::string();
    });
    Probes::Register("mapWindowMessage", [window]() -> std::optional<ProbeValue> {
        if (!window()) return std::nullopt;
        return window()->lastMessage();
    });
    Probes::Register("mapWindowLives", [window]() -> std::optional<ProbeValue> {
        // The counter's label is a scene reference that may be unset, which also answers nullopt.
        if (!window() || !window()->lifesCountText) return std::nullopt;
        return window()->lifesCountText->text;
    });
    Probes::Register("mapWindowFocused", [window]() -> std::optional<ProbeValue> {
        if (!window() || !window()->scrollController) return std::nullopt;
        // Compares the addresses of the transforms, so an entry matches when its own transform is
        // the focused one. When nothing is focused, the loop finds no match and the answer is an
        // empty string.
        for (const MapData& data : window()->mapDataItems)
            if (data.item && &data.item->transform() == window()->scrollController->focused()) return ToString(data.scene);
        return std::string();
    });
    Probes::RegisterPrefix("mapWindowName.", [window](std::string_view scene) -> std::optional<ProbeValue> {
        // Parse replaces this starting value. A name it does not know ends the probe on the next
        // line, before MENU could be looked up by mistake.
        GameScene which = GameScene::MENU;
        if (!window() || !Parse(std::string(scene), which)) return std::nullopt;
        const MapData* data = window()->GetMapData(which);
        // Each step may be absent: the map's data, its item and the item's label. They are tested
        // in the order in which they depend on one another.
        if (!data || !data->item || !data->item->locationName) return std::nullopt;
        return data->item->locationName->text;
    });
}

// drag-maps DX SECONDS: a finger goes down on the middle of the open map list, moves DX screen pixels
// sideways (+ right) over SECONDS and lifts, through the input feed as a player's finger.
void RegisterMapWindowCommands() {
    ScenarioCommands::Register(
        "drag-maps", "drag-maps DX SECONDS",
        [](const ScenarioArgs& args, std::string& error) -> std::unique_ptr<ScenarioCommand> {
            float dx = 0.f, seconds = 0.f;
            // As with `slide`, the count comes first so that the arguments are not read past their
            // end. DX may be negative, which drags to the left.
            if (args.size() != 2 || !ScenarioCommands::ParseFloat(args[0], -100000.f, 100000.f, dx) ||
                !ScenarioCommands::ParseFloat(args[1], 0.f, ScenarioCommands::kMaxSeconds, seconds)) {
                error = "usage: drag-maps DX SECONDS (DX in screen pixels, seconds up to an hour)";
                return nullptr;
            }
            return ScriptedInput::StraightStroke(
                [=](std::string& failure) -> std::optional<std::pair<Vector2, Vector2>> {
                    const SelectMapWindowController* window = SelectMapWindowController::instance;
                    // Each link is tested before the next one is used: the window, whether it is
                    // open, its scroll controller and then the list. A gap in the chain gives a
                    // null list, and the stroke fails with the message below.
                    const ScrollList* list = window && window->isOpen() && window->scrollController
                                                 ? window->scrollController->controller.get()
                                                 : nullptr;
                    const RectTransform* rect = list ? list->GetComponent<RectTransform>() : nullptr;
                    if (!rect) {
                        failure = "drag-maps: the map window is not open";
                        return std::nullopt;
                    }
                    // Taken from the list's rectangle as the stroke asks for it, so it fits the
                    // current layout. With the centre at (640, 360) and DX = -200, the finger goes
                    // from (640, 360) to (440, 360). The end point is not held inside the list.
                    const Vector2 start = rect->screenRect().center();
                    return std::make_pair(start, start + Vector2(dx, 0.f));
                },
                seconds);
        });
}

}  // namespace

// This can be called from other files, but RegisterMenusTypes already calls it; using both would
// register the map window's names twice.
void RegisterMapWindow() {
    RegisterMapWindowTypes();
    RegisterMapWindowProbes();
    RegisterMapWindowCommands();
}

// Run this before loading a scene that names these types, since the registry has to know them by
// then.
void RegisterMenusTypes() {
    RegisterLogo();
    RegisterWindows();
    RegisterSettingsControls();
    RegisterProbes();
    RegisterScenarioCommands();
    RegisterMapWindow();
}
