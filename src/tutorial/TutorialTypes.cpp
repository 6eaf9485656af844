/*
 * Describes the tutorial to the engine's type registry, so that its steps can be written as scene
 * data, and gives scripted scenarios a command and probes to set it up and read it. The two
 * enumerations, the step record and the controller are registered under the names scene data uses,
 * and the controller carries a check that reports steps which could never be taught or ended. The
 * probes read the one live TutorialController through its static instance at the moment they are
 * asked, so each copes with there being none.
 */
#include "src/tutorial/TutorialTypes.h"

#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/platform/Prefs.h"
#include "engine/serialize/LoadContext.h"
#include "engine/serialize/TypeRegistry.h"
#include "src/core/GameState.h"
#include "src/core/ItemNames.h"
#include "src/core/PreferenceKeys.h"
#include "src/tutorial/TutorialController.h"

using namespace engine;

namespace {
// The HUD controls a step may hand over (GameUIManager's fields).
bool IsHudControl(const std::string& name) {
    // Matching is exact, case included: "crawlButton" passes, "CrawlButton" does not. A control
    // added to the HUD has to be added here too before a step may name it.
    static const char* const kControls[] = {"joystick", "crawlButton", "pauseButton", "hintsButton",
                                            "hideButton", "dropButton", "interactButton", "shootButton"};
    for (const char* control : kControls)
        if (name == control) return true;
    return false;
}

// A step that names a control the HUD lacks, or an item or puzzle the game lacks, could never be
// taught or ended: reject it where it is written.
void CheckSteps(const TutorialController& tutorial, LoadContext& context) {
    // Errors raised while this scope lives are reported against the steps field.
    FieldScope scope(context, "steps");
    // An error does not stop the loop, so one load reports every bad step and each of its
    // problems.
    for (size_t i = 0; i < tutorial.steps.size(); ++i) {
        const TutorialStep& step = tutorial.steps[i];
        // Prefix for each message, counting from zero: the third step, if it is SEARCH_ROPE, reads
        // "step 2 (SEARCH_ROPE): ".
        const std::string where = "step " + std::to_string(i) + " (" + ToString(step.stepName) + "): ";
        for (const auto* list : {&step.showOnStart, &step.showOnEnd})
            for (const std::string& control : *list)
                if (!IsHudControl(control)) context.Error(where + "unknown HUD control '" + control + "'");
        // NONE is the default of TutorialStep::endEvent, so a step whose data leaves the event out
        // is caught here.
        if (step.endEvent == TutorialEndEvent::NONE) context.Error(where + "no endEvent");
        // Only targets for Parse, whose success is all that matters; the parsed values are
        // dropped. Subjects of other events, such as a sequence's name, are not checked here.
        PuzleItemName item{};
        PuzleName puzzle{};
        if (step.endEvent == TutorialEndEvent::ITEM_TAKEN && !Parse(step.endSubject, item))
            context.Error(where + "unknown item '" + step.endSubject + "'");
        if (step.endEvent == TutorialEndEvent::PUZZLE_SOLVED && !Parse(step.endSubject, puzzle))
            context.Error(where + "unknown puzzle '" + step.endSubject + "'");
    }
}
}  // namespace

void RegisterTutorialTypes() {
    TypeRegistry::Enum<TutorialStepName>("TutorialStepName", TutorialStepNameNames().entries());
    TypeRegistry::Enum<TutorialEndEvent>("TutorialEndEvent", TutorialEndEventNames().entries());
    // The delays may not be negative, but messageSeconds has no minimum because -1 is a meaningful
    // value there: stay until the step ends.
    TypeRegistry::Record<TutorialStep>("TutorialStep")
        .Field("stepName", &TutorialStep::stepName)
        .Field("completed", &TutorialStep::completed)
        .Field("autoStart", &TutorialStep::autoStart)
        .Field("messageKey", &TutorialStep::messageKey)
        .Field("messageDelay", &TutorialStep::messageDelay).Min(0)
        .Field("messageSeconds", &TutorialStep::messageSeconds)
        .Field("endEvent", &TutorialStep::endEvent)
        .Field("endSubject", &TutorialStep::endSubject)
        .Field("showOnStart", &TutorialStep::showOnStart)
        .Field("showOnEnd", &TutorialStep::showOnEnd)
        .Field("freePlayer", &TutorialStep::freePlayer)
        .Field("holdPlayer", &TutorialStep::holdPlayer)
        .Field("activateOnStart", &TutorialStep::activateOnStart)
        .Field("startEnemy", &TutorialStep::startEnemy)
        .Field("stopHeadBob", &TutorialStep::stopHeadBob)
        .Field("activateMap", &TutorialStep::activateMap)
        .Field("endMessageKey", &TutorialStep::endMessageKey)
        .Field("endMessageDelay", &TutorialStep::endMessageDelay).Min(0)
        .Field("endMessageSeconds", &TutorialStep::endMessageSeconds);
    // currentStepID is bounded only from below here, so code that reads it should go through
    // currentStep() and test the pointer, as the tutorialStep probe does.
    TypeRegistry::Component<TutorialController>("TutorialController")
        .Field("steps", &TutorialController::steps)
        .Field("currentStepID", &TutorialController::currentStepID).Min(0)
        .Field("panel", &TutorialController::panel)
        .Field("instructionText", &TutorialController::instructionText)
        .Check(&CheckSteps);

    // A player back for another game who finished the tutorial before, and so has it off: the
    // preference store as that earlier session left it (scripts about anything but the tutorial).
    ScenarioCommands::RegisterInstant("returning-player", "returning-player",
                                      [](const ScenarioArgs& args, std::string& error) {
                                          // Arguments are refused before anything is written, so a
                                          // misused command leaves the preferences as they were.
                                          if (args.size() != 0) {
                                              error = "usage: returning-player";
                                              return false;
                                          }
                                          Prefs::SetInt(prefs::kTutorialCompleted, 1);
                                          Prefs::SetInt(prefs::kTutorialEnabled, 0);
                                          // A game already running gets the same setting as the
                                          // store; with no GameState the preferences alone carry
                                          // it.
                                          if (GameState::current)
                                              GameState::current->SetSettingsValue(CheckBoxType::TUTORIAL, 0);
                                          return true;
                                      });

    // tutorialStep: the current step while one runs in this scene, else "none".
    Probes::Register("tutorialStep", []() -> std::optional<ProbeValue> {
        const TutorialController* tutorial = TutorialController::instance;
        // Between steps the controller exists but is not running, and that reads "none" as well.
        if (!tutorial || !tutorial->running() || !tutorial->currentStep()) return ProbeValue(std::string("none"));
        return ProbeValue(ToString(tutorial->currentStep()->stepName));
    });
    Probes::Register("tutorialStepID", []() -> std::optional<ProbeValue> {
        const TutorialController* tutorial = TutorialController::instance;
        // No value at all without a controller, so that case cannot be mistaken for step 0.
        if (!tutorial) return std::nullopt;
        return ProbeValue(tutorial->currentStepID);
    });
    Probes::Register("tutorialText", []() -> std::optional<ProbeValue> {
        const TutorialController* tutorial = TutorialController::instance;
        // A missing controller and a hidden panel both read as "".
        return ProbeValue(tutorial ? tutorial->shownText() : std::string());
    });
}
