#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Our review flow on the desktop and in the browser: a small dialog, "rate" or "not now". The game's
// own moments (reading the map, the guard room, the park's crane) offer it at most once a launch, at
// the next calm moment (no window open over the play, the game running); a rate button the player
// presses offers it at once, every time. Only "rate" opens the store page.
class ReviewPrompt : public engine::Component {
public:
    static inline ReviewPrompt* instance = nullptr;
    // Whether the game is in the middle of something a dialog must not cover (the scene flow says).
    static inline std::function<bool()> gameBusy;

    engine::Ref<engine::GameObject> dialog;  // scene data

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // `playerAsked`: a rate button was pressed (always shown); otherwise once a launch.
    void Offer(bool playerAsked);
    void Rate();
    void NotNow();

    bool isShown() const;
    int timesOffered() const { return offered_; }

private:
    bool offeredByTheGame_ = false;
    bool pending_ = false;
    void Show();
    int offered_ = 0;
};
