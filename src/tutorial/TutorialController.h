#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/core/GameEvent.h"
#include "src/tutorial/TutorialStep.h"

namespace engine {
class Text;
}

// Teaches the controls in the first game: shows each step's instruction on its own panel, hands the
// controls over step by step and moves on when the player does what the step asks. The steps are the
// map's scene data. One for the whole run: the first one created stays, a copy a reloaded map brings
// is dropped.
class TutorialController : public engine::Component {
public:
    static inline TutorialController* instance = nullptr;
    static constexpr const char* kWrongStepError = "Ha terminado un paso del tutorial que no tocaba";

    std::vector<TutorialStep> steps;            // scene data, in step order
    int currentStepID = 0;
    engine::Ref<engine::GameObject> panel;      // scene data: the instruction's panel
    engine::Ref<engine::Text> instructionText;  // scene data

    void Awake() override;
    void OnDestroy() override;

    // Per-game progress back to the first step (a new game, or back in the menu).
    void ResetData();
    void OnStartTutorial();
    void OnStartStep(TutorialStepName step);
    void OnEndStep(TutorialStepName step);
    void OnFinishSceneTutorial();
    void OnFinishTutorial();

    // Something the player did; ends the current step when it is the one that step waits for.
    void OnPlayerEvent(TutorialEndEvent event, std::string_view subject = {});

    const TutorialStep* currentStep() const;
    // Whether a step is under way in this scene (started and not yet ended).
    bool running() const { return running_; }
    // The instruction on the panel ("" when hidden).
    std::string shownText() const;
    // Whether the tutorial is on and its current step is `step` (the callers' usual guard).
    static bool IsCurrentStep(TutorialStepName step);

private:
    engine::Routine ShowInstruction(std::string term, float delay, float seconds);
    void Show(const std::string& term, float delay, float seconds);
    void HideInstruction();
    void ApplyStartSetUp(const TutorialStep& step);
    void ApplyEndActions(const TutorialStep& step);
    static void ShowControls(const std::vector<std::string>& controls, bool shown);
    static void SetMapItemActive(bool active);

    bool running_ = false;
    engine::RoutineId instructionRoutine_;
    std::vector<GameEventSubscription> listeners_;
};
