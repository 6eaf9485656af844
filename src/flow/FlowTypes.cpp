/*
 * Connects the scene flow to scene data and to scenario scripts. RegisterFlowTypes fills three
 * registries: component fields by name, probes that scripts read, and commands that raise game
 * events. The probes and commands are lambdas that look up the flow singletons each time they run,
 * so registering needs no live scene. A probe without its source gives either no value or a fixed
 * answer such as "None", and a command without its target fails with an error text.
 */
#include "src/flow/FlowTypes.h"

#include <cstdio>

#include "engine/animation/Timeline.h"
#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialize/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/flow/GameManager.h"
#include "src/flow/GamePlayController.h"
#include "src/flow/GameplayPauseController.h"
#include "src/flow/TransitionManager.h"

using namespace engine;

namespace {

void RegisterComponents() {
    // GameModeData is a plain record, not a component: GameManager's gameModes holds a list of
    // them. The strings are separate from the C++ names, so renaming a member here does not change
    // the name it is registered under.
    TypeRegistry::Record<GameModeData>("GameModeData")
        .Field("mode", &GameModeData::mode)
        .Field("rules", &GameModeData::rules);
    TypeRegistry::Component<GameManager>("GameManager")
        .Field("gameModes", &GameManager::gameModes)
        .Field("logEnabled", &GameManager::logEnabled)
        .Field("totalLifeAmount", &GameManager::totalLifeAmount);
    TypeRegistry::Component<TransitionManager>("TransitionManager")
        .Field("fadeBackground", &TransitionManager::fadeBackground)
        .Field("mCanvas", &TransitionManager::mCanvas)
        .Field("fadeContent", &TransitionManager::fadeContent)
        .Field("logEnabled", &TransitionManager::logEnabled)
        .Field("gameplayMessage", &TransitionManager::gameplayMessage)
        .Field("lifesLeftMessage", &TransitionManager::lifesLeftMessage)
        .Field("loadingMessage", &TransitionManager::loadingMessage)
        .Field("lifesText", &TransitionManager::lifesText);
    TypeRegistry::Component<GamePlayController>("GamePlayController")
        .Field("scene", &GamePlayController::scene)
        .Field("playlistName", &GamePlayController::playlistName)
        .Field("logEnabled", &GamePlayController::logEnabled)
        .Field("navigationGraph", &GamePlayController::navigationGraph)
        .Field("enterAnimation", &GamePlayController::enterAnimation)
        .Field("enterSceneFadeTime", &GamePlayController::enterSceneFadeTime)
        .Field("leaveAnimation", &GamePlayController::leaveAnimation)
        .Field("leaveSceneFadeTime", &GamePlayController::leaveSceneFadeTime)
        .Field("distanceBetweenEyesAndFeet", &GamePlayController::distanceBetweenEyesAndFeet)
        .Field("van_gameplay", &GamePlayController::van_gameplay)
        .Field("ghostCutscene", &GamePlayController::ghostCutscene)
        .Field("playerCamera", &GamePlayController::playerCamera);
    TypeRegistry::Component<GameplayPauseController>("GameplayPauseController")
        .Field("window", &GameplayPauseController::window)
        .Field("lifeAmountText", &GameplayPauseController::lifeAmountText);
}

const char* FogModeName(FogMode mode) {
    switch (mode) {
        case FogMode::Linear:
            return "Linear";
        case FogMode::Exponential:
            return "Exponential";
        case FogMode::ExponentialSquared:
            return "ExponentialSquared";
    }
    // Reached only for a value outside the three modes. With no default case above, a compiler can
    // warn when a new mode is left out of the switch.
    return "?";
}

// "0.21 0.23 0.26 1": red, green, blue, alpha to three significant digits.
std::string ColorText(const Color& c) {
    char text[64];
    // 0.2126 prints as "0.213" and 1 as "1", so scripts must compare with the rounded text. The
    // longest finite float in this format, like "-1.23e+38", takes 9 characters: four of them,
    // three spaces and the final zero need 40 of the 64 bytes.
    std::snprintf(text, sizeof text, "%.3g %.3g %.3g %.3g", static_cast<double>(c.r),
                  static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a));
    return text;
}

// What scenario scripts can read with `expect`.
void RegisterProbes() {
    Probes::Register("currentScene", []() -> std::optional<ProbeValue> {
        if (!GameManager::instance) return std::nullopt;
        // CurrentScene falls back to MENU in a scene that is not gameplay, so this probe has a
        // value as soon as the manager exists.
        return ToString(GameManager::instance->CurrentScene());
    });
    Probes::Register("gameplayState", []() -> std::optional<ProbeValue> {
        // Gives a real value and not nullopt, so a script can expect "None" where no gameplay
        // controller is loaded.
        if (!GamePlayController::instance) return ProbeValue("None");
        return ToString(GamePlayController::instance->gameplayState());
    });
    Probes::Register("previousScene", []() -> std::optional<ProbeValue> {
        if (!TransitionManager::instance) return std::nullopt;
        // A number that GameManager compares with the scene table's menu index, unlike
        // currentScene, which gives a scene's name.
        return TransitionManager::instance->previousScene;
    });
    Probes::Register("loading", []() -> std::optional<ProbeValue> {
        if (!TransitionManager::instance) return std::nullopt;
        return TransitionManager::instance->loading;
    });
    Probes::Register("lives", []() -> std::optional<ProbeValue> {
        if (!GameManager::instance) return std::nullopt;
        return GameManager::instance->currentLifes();
    });
    Probes::Register("gameover", []() -> std::optional<ProbeValue> {
        if (!GameManager::instance) return std::nullopt;
        return GameManager::instance->gameover;
    });
    Probes::Register("playerCatched", []() -> std::optional<ProbeValue> {
        if (!GameManager::instance) return std::nullopt;
        // GameManager clears this flag once the next gameplay scene has loaded, so a script has to
        // read it between the catch and that load.
        return GameManager::instance->playerCatched;
    });
    Probes::Register("gameMode", []() -> std::optional<ProbeValue> {
        if (!GameManager::instance) return std::nullopt;
        // The manager keeps the mode as a plain int, as stored in the preferences; the cast lets
        // ToString give its name.
        return ToString(static_cast<GameMode>(GameManager::instance->selectedGameMode));
    });
    Probes::Register("timeScale", []() -> std::optional<ProbeValue> { return Time::timeScale; });
    Probes::Register("paused", []() -> std::optional<ProbeValue> {
        // Without a pause controller the game counts as not paused, so scripts can expect false in
        // the menu too.
        if (!GameplayPauseController::instance) return false;
        return GameplayPauseController::instance->paused;
    });
    // The text the transition overlay shows now: "" when none, and once the overlay is gone.
    Probes::Register("transitionMessage", []() -> std::optional<ProbeValue> {
        const TransitionManager* transitions = TransitionManager::instance;
        if (!transitions) return std::nullopt;
        // A disabled canvas hides its texts even if their objects are still active, so it is
        // tested before them.
        if (!transitions->mCanvas || !transitions->mCanvas->enabled()) return ProbeValue("");
        // The order decides when both are active: the loading message wins over the gameplay
        // message. A null reference is skipped.
        for (const Text* text : {transitions->loadingMessage.get(), transitions->gameplayMessage.get()})
            if (text && text->gameObject().activeInHierarchy()) return text->text;
        return ProbeValue("");
    });
    Probes::Register("farClip", []() -> std::optional<ProbeValue> {
        const GamePlayController* controller = GamePlayController::instance;
        if (!controller || !controller->playerCamera) return std::nullopt;
        // playerCamera need not hold the Camera itself: it is searched for from that object down
        // through its children.
        const Camera* camera = controller->playerCamera->gameObject().GetComponentInChildren<Camera>(true);
        if (!camera) return std::nullopt;
        return camera->farClipPlane;
    });
    Probes::Register("fog", []() -> std::optional<ProbeValue> { return RenderSettings::fog; });
    Probes::Register("fogStart", []() -> std::optional<ProbeValue> { return RenderSettings::fogStartDistance; });
    Probes::Register("fogEnd", []() -> std::optional<ProbeValue> { return RenderSettings::fogEndDistance; });
    Probes::Register("fogMode",
                     []() -> std::optional<ProbeValue> { return FogModeName(RenderSettings::fogMode); });
    Probes::Register("fogColor",
                     []() -> std::optional<ProbeValue> { return ColorText(RenderSettings::fogColor); });
    Probes::Register("ambientMode", []() -> std::optional<ProbeValue> {
        // Two names only: a mode other than Flat reads as "Trilight".
        return RenderSettings::ambientMode == AmbientMode::Flat ? "Flat" : "Trilight";
    });
    Probes::Register("ambientLight",
                     []() -> std::optional<ProbeValue> { return ColorText(RenderSettings::ambientLight); });
    Probes::Register("skybox", []() -> std::optional<ProbeValue> { return RenderSettings::skybox; });
}

// Game events whose real sources (the enemy's attack, the map window, the extra-life popup) are
// other subsystems; scripts raise them directly to drive the flows.
void RegisterScenarioCommands() {
    ScenarioCommands::RegisterInstant("catch", "catch", [](const ScenarioArgs&, std::string& error) {
        if (!GamePlayController::instance) {
            error = "catch: no gameplay controller in this scene";
            return false;
        }
        // The attack has to start before the catch: the two calls follow each other at once, with
        // no time for an attack in between.
        GamePlayController::instance->OnStartGetAttacked();
        GamePlayController::instance->OnGetCatched();
        return true;
    });
    // The player's answer to the extra-life popup, pressed on its own buttons: watch the advert now,
    // or close it.
    ScenarioCommands::Register("offer", "offer accept|decline", [](const ScenarioArgs& args, std::string& error)
                                   -> std::unique_ptr<ScenarioCommand> {
        // The count is tested first, so args[0] is not read from an empty list.
        if (args.size() != 1 || (args[0] != "accept" && args[0] != "decline")) {
            error = "usage: offer accept|decline";
            return nullptr;
        }
        // Looked up each time an offer command is built, not at registration, so the click command
        // may be registered after this one.
        const ScenarioCommands::Entry* click = ScenarioCommands::Find("click");
        if (!click || !click->factory) {
            error = "offer: no click command in this host";
            return nullptr;
        }
        // Copies the whole argument object and replaces only the words, so whatever else it
        // carries still reaches the click command. "offer accept" becomes a click on
        // extralife_watch, "offer decline" one on extralife_close.
        ScenarioArgs key = args;
        key.args = {args[0] == "accept" ? "extralife_watch" : "extralife_close"};
        return click->factory(key, error);
    });
    ScenarioCommands::RegisterInstant("travel", "travel GAMESCENE", [](const ScenarioArgs& args, std::string& error) {
        // Only a starting value: Parse overwrites it, and a failed Parse returns before it is
        // used.
        GameScene target = GameScene::MENU;
        if (args.size() != 1 || !Parse(args[0], target)) {
            error = "usage: travel GAMESCENE (BARRIO, CASETA, CAFETERIA, ALMACEN, PARQUE)";
            return false;
        }
        // Tested after the arguments, so a misspelt scene gets the usage text even where no
        // gameplay controller exists.
        if (!GamePlayController::instance) {
            error = "travel: no gameplay controller in this scene";
            return false;
        }
        GamePlayController::instance->OnNewLocationSelected(target);
        return true;
    });
    ScenarioCommands::RegisterInstant("game-mode", "game-mode GAMEMODE", [](const ScenarioArgs& args, std::string& error) {
        GameMode mode = GameMode::NORMAL;
        if (args.size() != 1 || !Parse(args[0], mode)) {
            error = "usage: game-mode GHOST|NORMAL|HARD|EXTREME";
            return false;
        }
        if (!GameManager::instance) {
            error = "game-mode: no game manager yet";
            return false;
        }
        // Goes through the manager's own setter, which also stores the mode in the preferences:
        // the choice outlasts the scenario run unless it is set back.
        GameManager::instance->OnChangeSelectedGameMode(static_cast<int>(mode));
        return true;
    });
}

}  // namespace

void RegisterFlowTypes() {
    RegisterComponents();
    RegisterProbes();
    RegisterScenarioCommands();
}
