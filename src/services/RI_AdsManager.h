#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class RI_Behaviour;

// Opens an advert-offer popup and answers once: true when its advert paid out, false when the player
// closed it. Later events of the same popup are ignored.
class RI_AdsManager : public engine::Component {
public:
    static inline RI_AdsManager* instance = nullptr;
    static constexpr const char* kPrefab = "ui/extra_life_popup";
    engine::Ref<RI_Behaviour> extralifeRI;

    void Awake() override;
    void OnDestroy() override;

    // Settles `answer` (the caller awaits it); false at once when there is no popup.
    void ShowExtraLifePopup(engine::Completion<bool> answer);
    void ShowPopup(RI_Behaviour* popup, engine::Completion<bool> answer);

private:
    engine::Routine AwaitAnswer(RI_Behaviour* popup, engine::Completion<bool> answer, int accepted, int canceled);
};
