#pragma once
#include "engine/core/Ref.h"
#include "src/hud/UIButtonBehaviour.h"

// A rate button: its press asks for the review as any keyed button would, then the button goes
// quiet, shows its "thank you" content and remembers it, so the end of a later game offers no rate
// button again.
class RateButtonBehaviour : public UIButtonBehaviour {
public:
    engine::Ref<engine::GameObject> rateContent;      // scene data
    engine::Ref<engine::GameObject> rateDoneContent;  // scene data

    void OnClickUIButton() override;
};
