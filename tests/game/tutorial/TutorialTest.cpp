// The tutorial: a short step list of our own on the player test map, played with real input, and the
// neighbourhood's twelve steps in a whole new game, through to the stored flags.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Prefs.h"
#include "engine/serialize/SceneLoader.h"
#include "game/player/PlayerTestScene.h"
#include "src/core/GameEvents.h"
#include "src/core/GameState.h"
#include "src/core/PreferenceKeys.h"
#include "src/player/ReachFloorTrigger.h"
#include "src/tutorial/TutorialController.h"

using namespace engine;

namespace {

// Fills in only what ends the step; texts, delays and controls keep their defaults until a test
// sets them. The subject stays empty for endings that name no item, puzzle or sequence.
TutorialStep Step(TutorialStepName name, TutorialEndEvent end, std::string subject = {}) {
    TutorialStep step;
    step.stepName = name;
    step.endEvent = end;
    step.endSubject = std::move(subject);
    return step;
}

// The player test map with the tutorial panel and a step list written here, the tutorial on.
class TutorialOnPlayerMap : public PlayerTestScene {
protected:
    void SetUp() override {
        PlayerTestScene::SetUp();
        // An ASSERT that fails in the base setup only leaves that function, so without this check
        // the code below would go on with a broken scene.
        if (HasFatalFailure()) return;
        previousState_ = GameState::current;
        state.tutorialEnabled = true;
        // The test's own state is put in place before the panel is created, so the tutorial
        // controller finds itself switched on from its first moment.
        GameState::current = &state;
        ASSERT_NE(Instantiate("ui/tutorial_panel"), nullptr);
        ASSERT_NE(TutorialController::instance, nullptr);
    }
    void TearDown() override {
        // The state is a member of this fixture and dies with it, so the global pointer must go
        // back to the earlier one.
        GameState::current = previousState_;
        PlayerTestScene::TearDown();
    }
    TutorialController& tutorial() { return *TutorialController::instance; }
    std::string CurrentStep() const { return host->Probe("tutorialStep"); }
    std::string Text() const { return host->Probe("tutorialText"); }
    static std::string Term(const char* term) { return LocalizationManager::GetTranslation(term); }

    GameState state;

private:
    GameState* previousState_ = nullptr;
};

// Looking, walking onto the floor marker, into a hiding place, hiding and coming out: each step ends
// on the player's own action and hands over the controls its data names.
TEST_F(TutorialOnPlayerMap, RealInputWalksThroughTheSteps) {
    GameObject& marker = GameObject::Create("floor_marker");
    marker.transform().SetPosition({-10.f, 0.5f, -2.2f});
    // The box is 0.3 deep around z -2.2, so it reaches from -2.35 to -2.05. The player starts at z
    // -3, outside it, and has to walk forward to touch it.
    marker.AddComponent<BoxCollider>().size = {3.f, 1.f, 0.3f};
    marker.AddComponent<ReachFloorTrigger>();
    Physics::SyncTransforms();
    Place({-10.f, 0.65f, -3.f});

    // The list must be in place before OnStartTutorial, which shows the text and locks the
    // controls of the first entry.
    tutorial().steps = {Step(TutorialStepName::LOOK_AROUND, TutorialEndEvent::LOOKED_AROUND),
                        Step(TutorialStepName::GET_OUT_WINDOW, TutorialEndEvent::FLOOR_REACHED),
                        Step(TutorialStepName::ON_REACH_FLOOR, TutorialEndEvent::HIDING_PLACE_ENTERED),
                        Step(TutorialStepName::UNHIDE, TutorialEndEvent::PLAYER_UNHID)};
    tutorial().steps[0].messageKey = "tutorial_message_1";
    tutorial().steps[1].messageKey = "tutorial_message_6";
    tutorial().steps[1].messageDelay = 1.f;
    tutorial().steps[1].freePlayer = true;
    // Only these two controls come back with this step; the pause button is not named and is
    // expected to stay hidden below.
    tutorial().steps[1].showOnStart = {"joystick", "crawlButton"};
    tutorial().steps[2].stopHeadBob = true;
    tutorial().steps[3].messageKey = "tutorial_message_9";

    tutorial().OnStartTutorial();
    EXPECT_EQ(CurrentStep(), "LOOK_AROUND");
    EXPECT_EQ(Text(), Term("tutorial_message_1"));
    EXPECT_FALSE(player().canMove);
    for (const char* control : {"joystick", "crawlButton", "pauseButton", "hintsButton"}) {
        // The lookup gives a pointer, and testing it first turns an unknown control name into a
        // failed check instead of a crash.
        const GameObject* shown = hud().ControlByName(control);
        EXPECT_TRUE(shown && !shown->activeInHierarchy()) << control << " is locked at the start";
    }

    // The two waits lie on either side of the one second delay: 0.5 s after the drag the step
    // still holds, and at 1.1 s it has ended.
    Run("drag 150 0 0.3\nwait 0.5");
    EXPECT_EQ(CurrentStep(), "LOOK_AROUND") << "the look step ends a second after the drag, not at once";
    Run("wait 0.6");
    EXPECT_EQ(CurrentStep(), "GET_OUT_WINDOW");
    EXPECT_EQ(Text(), "") << "this instruction waits a second";
    EXPECT_TRUE(player().canMove);
    // The 1.1 s wait outlasts this step's messageDelay of 1 s, so the text that was empty just
    // before must now be there.
    Run("expect shown.joystick true\nexpect shown.crawlButton true\nexpect shown.pauseButton false\nwait 1.1");
    EXPECT_EQ(Text(), Term("tutorial_message_6"));

    look().desiredX = 0.f;  // face the marker and the wardrobe again after the look
    Run("joystick 0 1 0.5");
    EXPECT_EQ(CurrentStep(), "ON_REACH_FLOOR");
    EXPECT_FALSE(marker.activeSelf()) << "the marker ends its step once";

    // Walking on in the same direction leads into the wardrobe, and entering it ends the step
    // without any button.
    Run("joystick 0 1 3");
    EXPECT_EQ(CurrentStep(), "UNHIDE");
    EXPECT_FALSE(HeadBob().anim->GetBool("animation")) << "reaching the floor stops the head bob";
    // The same button hides the player and brings him out again. Only the second click raises the
    // event this step waits for.
    Run("click hide_clickbutton\nframes 5");
    ASSERT_TRUE(player().isHidden);
    EXPECT_EQ(CurrentStep(), "UNHIDE") << "hiding is not coming out";
    Run("click hide_clickbutton\nframes 5");
    EXPECT_FALSE(player().isHidden);
    // With no step left the probe answers "none", and the text is cleared as well.
    EXPECT_EQ(CurrentStep(), "none");
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(state.tutorialEnabled) << "the last step finished the tutorial";
    for (const TutorialStep& step : tutorial().steps) EXPECT_TRUE(step.completed);
}

// One event and whether it ends the rope step. The event is a plain function pointer, so the
// lambdas in the table cannot capture anything.
struct EventCase {
    const char* name;
    void (*raise)();
    bool ends;
};

// The current step waits for the rope: other items, puzzles and moments leave it as it is.
class StepEnding : public TutorialOnPlayerMap, public ::testing::WithParamInterface<EventCase> {};

// Index and completed flag must agree: the right event gives index 1 and a completed first step,
// and any other leaves 0 and false.
TEST_P(StepEnding, OnlyTheNamedEventEndsTheStep) {
    tutorial().steps = {Step(TutorialStepName::SEARCH_ROPE, TutorialEndEvent::ITEM_TAKEN, "ROPE"),
                        Step(TutorialStepName::USE_ROPE, TutorialEndEvent::PUZZLE_SOLVED, "PLACE_ROPE")};
    tutorial().OnStartTutorial();
    GetParam().raise();
    EXPECT_EQ(tutorial().currentStepID, GetParam().ends ? 1 : 0);
    EXPECT_EQ(tutorial().steps[0].completed, GetParam().ends);
}

// Each wrong case misses in its own way: the map is the right event with the wrong item, the
// dropped rope the right item with the wrong event, and the solved puzzle would end the step after
// this one. The names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, StepEnding,
    ::testing::Values(EventCase{"Rope", [] { GameEvents::itemTaken.Raise(PuzleItemName::ROPE); }, true},
                      EventCase{"Map", [] { GameEvents::itemTaken.Raise(PuzleItemName::MAP); }, false},
                      EventCase{"DroppedRope", [] { GameEvents::itemDropped.Raise(PuzleItemName::ROPE); }, false},
                      EventCase{"NextStepsPuzzle", [] { GameEvents::puzzleSolved.Raise(PuzleName::PLACE_ROPE); }, false},
                      EventCase{"Look", [] { GameEvents::lookedAround.Raise(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialOnPlayerMap, AnEndForAnotherStepIsRejectedWithTheErrorLog) {
    // The error is announced to the host beforehand, because this test provokes it on purpose.
    host->AllowError(TutorialController::kWrongStepError);
    tutorial().steps = {Step(TutorialStepName::OPEN_WINDOW, TutorialEndEvent::SEQUENCE_FINISHED, "open_window"),
                        Step(TutorialStepName::SEARCH_ROPE, TutorialEndEvent::ITEM_TAKEN, "ROPE")};
    tutorial().OnStartTutorial();
    // The call names the second step while the first is current, so it is refused and the index
    // stays at 0.
    tutorial().OnEndStep(TutorialStepName::SEARCH_ROPE);
    EXPECT_TRUE(host->LogContains(TutorialController::kWrongStepError));
    EXPECT_EQ(tutorial().currentStepID, 0);
    GameEvents::itemTaken.Raise(PuzleItemName::ROPE);
    EXPECT_EQ(tutorial().currentStepID, 0) << "the rope before the window ends nothing";
    GameEvents::sequenceFinished.Raise("fall_map");
    EXPECT_EQ(tutorial().currentStepID, 0) << "another sequence";
    // Event and subject both fit now, so the index moves to 1. The rope taken earlier was not
    // remembered, and SEARCH_ROPE still waits for it.
    GameEvents::sequenceFinished.Raise("open_window");
    EXPECT_EQ(tutorial().currentStepID, 1);
    EXPECT_EQ(CurrentStep(), "SEARCH_ROPE");
}

TEST_F(TutorialOnPlayerMap, WithTheTutorialOffNoEventMovesIt) {
    tutorial().steps = {Step(TutorialStepName::LOOK_AROUND, TutorialEndEvent::LOOKED_AROUND)};
    state.tutorialEnabled = false;
    // This is the very event the step names as its ending, yet with the flag off neither the index
    // nor the completed mark changes.
    GameEvents::lookedAround.Raise();
    EXPECT_EQ(tutorial().currentStepID, 0);
    EXPECT_FALSE(tutorial().steps[0].completed);
}

// ---- the neighbourhood's own steps, in a whole game ----

class TutorialGame : public ::testing::Test {
protected:
    // Starts a new game through the menus, as a player would, and stops a second after the map has
    // loaded. An ASSERT in here leaves only this helper, not the test that called it.
    void StartGame(bool finishedBefore, bool switchOff) {
        host = std::make_unique<HeadlessHost>();
        // The flag is stored after the host exists and before the first scene loads, so the whole
        // start of the game already sees a finished tutorial.
        if (finishedBefore) Prefs::SetInt(prefs::kTutorialCompleted, 1);
        ASSERT_TRUE(host->LoadScene(0));
        Run("wait 12\nexpect-scene 2\nslide-age 1 30 0\nclick age_clickagree");
        if (switchOff)
            Run("click menusettings_clickopen\nclick settings_toggle_tutorial\nexpect checkbox.toggle_tutorial false\n"
                "click menusettings_clickclose");
        Run("click playsettings_clickopen\nclick playsettings_clickplay\nwait 3.2\nexpect-scene 3\nwait 1");
    }
    void Run(const std::string& script) {
        const ScriptResult result = host->Run(script);
        ASSERT_TRUE(result.passed()) << result.message;
    }
    std::string Probe(const char* name) const { return host->Probe(name); }

    std::unique_ptr<HeadlessHost> host;
};

// Every step of the map in the game's order, each with an ending and its instruction in all seven
// languages.
TEST_F(TutorialGame, TheNeighbourhoodHasEveryStepWithItsTexts) {
    StartGame(false, false);
    ASSERT_NE(TutorialController::instance, nullptr);
    const std::vector<TutorialStep>& steps = TutorialController::instance->steps;
    // The equal count, together with the check that each name's value equals its index, proves
    // that every step name occurs exactly once and in order.
    ASSERT_EQ(steps.size(), TutorialStepNameNames().entries().size());
    for (size_t i = 0; i < steps.size(); ++i) {
        const TutorialStep& step = steps[i];
        SCOPED_TRACE(ToString(step.stepName));
        EXPECT_EQ(static_cast<size_t>(step.stepName), i) << "steps in the game's order";
        EXPECT_NE(step.endEvent, TutorialEndEvent::NONE);
        // A step may speak at its start or only at its end, so the end message counts when the
        // start message is empty.
        const std::string shown = step.messageKey.empty() ? step.endMessageKey : step.messageKey;
        EXPECT_FALSE(shown.empty()) << "every step says something";
        // Both keys are checked whenever they are set, so a step with two messages needs both of
        // them in every language.
        for (const std::string* term : {&step.messageKey, &step.endMessageKey}) {
            if (term->empty()) continue;
            for (const std::string& language : LocalizationManager::languages())
                EXPECT_TRUE(LocalizationManager::HasTranslation(*term, language)) << *term << " in " << language;
        }
    }
}

// The map's steps played through by the events their objects raise (the window, the rope and the
// falling map are not in the neighbourhood yet): the scene's part ends before the first trip, the
// real trip's arrival ends the last step, and finishing stores the flag and turns the setting off.
TEST_F(TutorialGame, PlayingEveryStepFinishesTheTutorialForGood) {
    StartGame(false, false);
    TutorialController* tutorial = TutorialController::instance;
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(Probe("tutorialStep"), "LOOK_AROUND");
    Run("expect storedInt.tutorial_completed none");
    // The 1.1 s wait covers the second that the look step takes to end after the drag.
    Run("drag 150 0 0.3\nwait 1.1\nexpect tutorialStep OPEN_WINDOW\nexpect shown.pauseButton false");
    GameEvents::sequenceFinished.Raise("open_window");
    Run("expect tutorialStep SEARCH_ROPE\nexpect shown.pauseButton true\nexpect shown.joystick true\n"
        "expect canMove true");
    // Five endings in a row lead from SEARCH_ROPE at index 2 to HIDE at index 7: the rope, its
    // puzzle, the climb's animation, the floor and the hiding place. No frame runs between them,
    // so each must take effect at once for the next to find its step.
    GameEvents::itemTaken.Raise(PuzleItemName::ROPE);
    GameEvents::puzzleSolved.Raise(PuzleName::PLACE_ROPE);
    tutorial->OnPlayerEvent(TutorialEndEvent::ANIMATION_ACTION_ENDED, "WINDOW_ROPE_TRANSITION");
    GameEvents::floorReached.Raise();
    GameEvents::hidingPlaceEntered.Raise();
    Run("expect tutorialStep HIDE\nexpect canMove false");
    // Three more endings, the falling map, coming out and taking the map, move the index from 7 to
    // PLACE_MAP at 10.
    GameEvents::sequenceFinished.Raise("fall_map");
    tutorial->OnPlayerEvent(TutorialEndEvent::PLAYER_UNHID);
    GameEvents::itemTaken.Raise(PuzleItemName::MAP);
    Run("expect tutorialStep PLACE_MAP\nwait 1.1");
    EXPECT_EQ(Probe("tutorialText"), LocalizationManager::GetTranslation("tutorial_message_11"));
    GameEvents::puzzleSolved.Raise(PuzleName::PLACE_MAP);
    EXPECT_EQ(Probe("tutorialStep"), "none") << "the scene's part ends before the first trip";
    EXPECT_EQ(Probe("tutorialText"), LocalizationManager::GetTranslation("tutorial_message_11_2"));
    // Eleven endings have passed, so the index stands at 11, the twelfth and last step. It waits
    // there for the trip although the current step reads "none".
    EXPECT_EQ(Probe("tutorialStepID"), "11");
    Run("expect shown.hintsButton false");

    // The first trip, through the van's map to the park.
    Run("puzzle-action READ_MAP\ndrag-maps -1400 0.5\nwait 0.5\nclick mapselection_clickitem_parque\nwait 5.1\n"
        "expect-scene 7\nwait 5\nexpect gameplayState Playing");
    // The host is called directly here so that a failure carries its own explanation instead of
    // the script's message.
    const ScriptResult arrived = host->Run("expect-log On End Step FIRST_TRAVEL");
    ASSERT_TRUE(arrived.passed()) << "the arrival ends the last step";
    // Finishing shows the hints button that was still hidden before the trip, and stores both
    // flags, so a later start of the game finds the tutorial done and switched off.
    Run("expect shown.hintsButton true\nexpect storedInt.tutorial_completed 1\nexpect storedInt.tutorial_enabled 0");
    EXPECT_FALSE(GameState::current->tutorialEnabled);
    // The closing text is checked after 5.1 s; ten seconds later it must be gone, with the
    // completion reported to the analytics exactly once.
    Run("wait 5.1");
    EXPECT_EQ(Probe("tutorialText"), LocalizationManager::GetTranslation("tutorial_message_12"));
    Run("wait 10\nexpect tutorialText \"\"\nexpect analytics.sent.TutorialComplete 1");
}

// A player who finished it once turns it off in the settings: the next game has no tutorial.
TEST_F(TutorialGame, SwitchedOffInTheSettingsTheGameHasNone) {
    StartGame(true, true);
    // The player is not only marked as free: one second of joystick must really carry him past z
    // -2.
    Run("expect tutorialStep none\nexpect tutorialText \"\"\nexpect canMove true\nexpect shown.joystick true\n"
        "expect shown.pauseButton true\njoystick 0 1 1\nexpect playerZ > -2");
    // Catches a step that started and ended again before the checks above could see it.
    EXPECT_FALSE(host->LogContains("On Start Step"));
}

}  // namespace
