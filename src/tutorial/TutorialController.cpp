/*
 * Leads a new player through an ordered list of steps, with currentStepID as the position the
 * methods share. OnStartTutorial starts the current step; the game events subscribed in Awake go
 * to OnPlayerEvent, which ends the step when event and subject match. OnEndStep applies the end
 * actions, advances the position, and then starts the next step, closes the scene's part or
 * finishes the tutorial. Instructions run in one coroutine at a time. The object and its position
 * survive scene loads.
 */
#include "src/tutorial/TutorialController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "src/core/GameEvents.h"
#include "src/core/GameState.h"
#include "src/enemy/ZovSceneController.h"
#include "src/hud/GameUIManager.h"
#include "src/hud/MessagesManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/player/CameraMoveAnimation.h"
#include "src/player/PlayerController.h"

using namespace engine;

namespace {
// The controls a new player does not have yet when the tutorial starts.
const std::vector<std::string> kLockedAtStart = {"crawlButton", "pauseButton", "hintsButton", "joystick"};

// Does nothing while there is no player, for example between scenes.
void SetPlayerMoves(bool canMove) {
    if (PlayerController::instance) PlayerController::instance->canMove = canMove;
}
}  // namespace

void TutorialController::Awake() {
    if (instance && instance != this) {
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
    listeners_.emplace_back(GameEvents::lookedAround, [this] { OnPlayerEvent(TutorialEndEvent::LOOKED_AROUND); });
    listeners_.emplace_back(GameEvents::floorReached, [this] { OnPlayerEvent(TutorialEndEvent::FLOOR_REACHED); });
    listeners_.emplace_back(GameEvents::hidingPlaceEntered,
                            [this] { OnPlayerEvent(TutorialEndEvent::HIDING_PLACE_ENTERED); });
    listeners_.emplace_back(GameEvents::sequenceFinished,
                            [this](std::string name) { OnPlayerEvent(TutorialEndEvent::SEQUENCE_FINISHED, name); });
    // The item reaches the step as text, so a step's endSubject has to be spelled exactly as
    // ToString gives it.
    listeners_.emplace_back(GameEvents::itemTaken, [this](PuzleItemName item) {
        OnPlayerEvent(TutorialEndEvent::ITEM_TAKEN, ToString(item));
    });
    listeners_.emplace_back(GameEvents::puzzleSolved, [this](PuzleName puzzle) {
        OnPlayerEvent(TutorialEndEvent::PUZZLE_SOLVED, ToString(puzzle));
    });
    // A map left mid-step takes the step's instruction with it.
    listeners_.emplace_back(GameEvents::gameplaySceneClosed, [this](GameScene) {
        // The position is kept, so the next OnStartTutorial begins the same unfinished step again.
        running_ = false;
        HideInstruction();
    });
    HideInstruction();
}

void TutorialController::OnDestroy() {
    // The handlers capture this, so the subscriptions must end with the object.
    listeners_.clear();
    if (instance == this) instance = nullptr;
}

const TutorialStep* TutorialController::currentStep() const {
    // After the last step the position equals steps.size(). The null result then makes later
    // starts and player events do nothing.
    if (currentStepID < 0 || currentStepID >= static_cast<int>(steps.size())) return nullptr;
    return &steps[currentStepID];
}

bool TutorialController::IsCurrentStep(TutorialStepName step) {
    if (!instance || !GameState::current || !GameState::current->tutorialEnabled) return false;
    const TutorialStep* current = instance->currentStep();
    // True as soon as the step before has ended, even if this one has not been started yet.
    return current && current->stepName == step;
}

std::string TutorialController::shownText() const {
    // The text stays in the label after the panel is hidden, so the panel is tested first.
    if (!panel || !panel->activeInHierarchy() || !instructionText) return "";
    return instructionText->text;
}

// Rewinds the steps only. Controls and movement are locked later, when OnStartTutorial finds the
// position at 0.
void TutorialController::ResetData() {
    for (TutorialStep& step : steps) step.completed = false;
    currentStepID = 0;
    running_ = false;
    HideInstruction();
}

void TutorialController::OnStartTutorial() {
    const TutorialStep* step = currentStep();
    if (!step) return;
    // Only the first step takes the controls away. A later map starts at a higher position and
    // keeps what was already unlocked.
    if (currentStepID == 0) {
        ShowControls(kLockedAtStart, false);
        SetPlayerMoves(false);
        SetMapItemActive(false);
    }
    OnStartStep(step->stepName);
}

void TutorialController::OnStartStep(TutorialStepName name) {
    Log::Info("On Start Step " + ToString(name));
    const TutorialStep* step = currentStep();
    if (!step || step->stepName != name) return;
    running_ = true;
    ApplyStartSetUp(*step);
    if (!step->messageKey.empty()) Show(step->messageKey, step->messageDelay, step->messageSeconds);
}

namespace {
// A step's objects are usually switched off until it comes (the floor marker): Find sees only
// active ones.
GameObject* FindEvenInactive(const std::string& name) {
    // An active object wins over an inactive one of the same name; the full scan runs only when
    // there is none.
    if (GameObject* active = GameObject::Find(name)) return active;
    if (!World::current) return nullptr;
    for (Transform* t : World::current->FindObjectsOfType<Transform>(true))
        if (t->gameObject().name() == name) return &t->gameObject();
    return nullptr;
}
}  // namespace

void TutorialController::ApplyStartSetUp(const TutorialStep& step) {
    ShowControls(step.showOnStart, true);
    if (step.freePlayer) SetPlayerMoves(true);
    // Comes after freePlayer, so holding wins when a step sets both.
    if (step.holdPlayer) SetPlayerMoves(false);
    // Switched on with its collider: the window's is turned off while the tutorial starts.
    for (const std::string& name : step.activateOnStart)
        if (GameObject* object = FindEvenInactive(name)) {
            object->SetActive(true);
            if (Collider* collider = object->GetComponent<Collider>()) collider->SetEnabled(true);
        }
    if (step.startEnemy && ZovSceneController::instance) ZovSceneController::instance->StartZovInNewScene();
}

void TutorialController::OnPlayerEvent(TutorialEndEvent event, std::string_view subject) {
    // Only the step waits, not its instruction: the first trip's arrival may come before the new
    // map's tutorial start has shown anything.
    if (!GameState::current || !GameState::current->tutorialEnabled) return;
    const TutorialStep* step = currentStep();
    if (!step || step->endEvent != event) return;
    // An empty endSubject accepts any subject of the right event.
    if (!step->endSubject.empty() && step->endSubject != subject) return;
    OnEndStep(step->stepName);
}

void TutorialController::OnEndStep(TutorialStepName name) {
    Log::Info("On End Step " + ToString(name));
    HideInstruction();
    if (MessagesManager::instance) MessagesManager::instance->ForceHideMessage();
    TutorialStep* step = currentStepID < static_cast<int>(steps.size()) ? &steps[currentStepID] : nullptr;
    // The panel and the message are already hidden at this point, so a wrong name still clears
    // them but leaves the position and completed alone.
    if (!step || step->stepName != name) {
        Log::Error(kWrongStepError);
        return;
    }
    step->completed = true;
    running_ = false;
    // Runs before the next step starts, so when both have a text, the next step's instruction
    // replaces the end message.
    ApplyEndActions(*step);
    // With three steps, ending step 1 moves the position to 2: that step starts now if it has
    // autoStart, otherwise it waits for OnStartTutorial. Ending step 2 gives 3, currentStep
    // returns null and the tutorial finishes.
    ++currentStepID;
    if (const TutorialStep* next = currentStep()) {
        if (next->autoStart)
            OnStartStep(next->stepName);
        else
            OnFinishSceneTutorial();
        return;
    }
    OnFinishTutorial();
}

void TutorialController::ApplyEndActions(const TutorialStep& step) {
    ShowControls(step.showOnEnd, true);
    if (step.stopHeadBob && CameraMoveAnimation::instance) CameraMoveAnimation::instance->SetAnimationState(0);
    if (step.activateMap) SetMapItemActive(true);
    if (!step.endMessageKey.empty()) Show(step.endMessageKey, step.endMessageDelay, step.endMessageSeconds);
}

void TutorialController::OnFinishSceneTutorial() {
    if (GameState::current) GameState::current->OnFinishSceneTutorial();
}

void TutorialController::OnFinishTutorial() {
    if (GameState::current) GameState::current->OnFinishTutorial();
}

// ---- the instruction panel ----

void TutorialController::Show(const std::string& term, float delay, float seconds) {
    // Stops the earlier routine first; its pending hide would otherwise close the new instruction
    // too soon.
    HideInstruction();
    instructionRoutine_ = StartCoroutine(ShowInstruction(term, delay, seconds));
}

// The term is taken by value because the coroutine goes on after Show has returned, when a
// reference might no longer be valid.
Routine TutorialController::ShowInstruction(std::string term, float delay, float seconds) {
    if (delay > 0.f) co_await WaitForSeconds(delay);
    // An instruction due while a cut scene plays waits for its end: the player who hid at once must
    // not be told to hide over the falling map.
    while (GameUIManager::instance && GameUIManager::instance->cutSceneEnabled) co_await NextFrame();
    if (instructionText) instructionText->text = LocalizationManager::GetTranslation(term);
    if (panel) panel->SetActive(true);
    // A negative time leaves the panel up until HideInstruction. With delay 1 and seconds 4 and no
    // cut scene, it shows from about second 1 to second 5.
    if (seconds < 0.f) co_return;
    co_await WaitForSeconds(seconds);
    if (panel) panel->SetActive(false);
}

void TutorialController::HideInstruction() {
    // Stopping the routine matters as much as hiding the panel: one still in its delay would open
    // the panel again.
    StopCoroutine(instructionRoutine_);
    instructionRoutine_ = {};
    if (panel) panel->SetActive(false);
}

// ---- controls ----

void TutorialController::ShowControls(const std::vector<std::string>& controls, bool shown) {
    if (!GameUIManager::instance) return;
    for (const std::string& control : controls) GameUIManager::instance->SetControlShown(control, shown);
}

void TutorialController::SetMapItemActive(bool active) {
    if (!InteractableItemsManager::instance) return;
    // A scene without a map item is left unchanged.
    if (PuzleItemBehaviour* map = InteractableItemsManager::instance->GetPuzleItem(PuzleItemName::MAP))
        map->gameObject().SetActive(active);
}
