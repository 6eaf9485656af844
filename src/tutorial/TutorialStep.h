#pragma once
#include <string>
#include <vector>

#include "src/tutorial/TutorialStepName.h"

// One step of the tutorial as the map's scene data describes it: its instruction, the controls it
// hands over and the player action that ends it.
struct TutorialStep {
    TutorialStepName stepName = TutorialStepName::LOOK_AROUND;
    bool completed = false;
    // Starts as soon as the previous step ends; otherwise the scene's part of the tutorial ends there.
    bool autoStart = true;
    std::string messageKey;      // the instruction's translation term
    float messageDelay = 0.f;    // seconds before the instruction shows
    float messageSeconds = -1.f; // how long it stays; -1 until the step ends

    TutorialEndEvent endEvent = TutorialEndEvent::NONE;
    std::string endSubject;  // the item, puzzle or sequence the event must name ("" any)

    // HUD controls by their field name ("joystick", "crawlButton") shown when the step starts and ends.
    std::vector<std::string> showOnStart;
    std::vector<std::string> showOnEnd;
    bool freePlayer = false;  // the player may move from the step's start
    bool holdPlayer = false;  // the player may not move from the step's start
    // Scene objects (by name) switched on at the step's start; a missing one is skipped.
    std::vector<std::string> activateOnStart;
    bool startEnemy = false;     // the enemy is switched on and placed at the step's start
    bool stopHeadBob = false;    // at the step's end
    bool activateMap = false;    // the map item appears at the step's end
    // A message of its own at the step's end ("" none).
    std::string endMessageKey;
    float endMessageDelay = 0.f;
    float endMessageSeconds = 10.f;
};
