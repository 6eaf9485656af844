#include "src/services/RI_AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/services/RI_Behaviour.h"

using namespace engine;

void RI_AdsManager::Awake() {
    instance = this;
    Object::DontDestroyOnLoad(transform().root().gameObject());
}

void RI_AdsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RI_AdsManager::ShowExtraLifePopup(Completion<bool> answer) { ShowPopup(extralifeRI.get(), answer); }

void RI_AdsManager::ShowPopup(RI_Behaviour* popup, Completion<bool> answer) {
    if (!popup) {
        Log::Error("RI_AdsManager: no popup to offer the advert");
        answer.Set(false);
        return;
    }
    // Subscribed before the popup wakes, so a popup that settles at once is still heard.
    const int accepted = popup->OnAdSuccessEvent.AddListener([answer]() mutable { answer.Set(true); });
    const int canceled = popup->OnAdCanceledEvent.AddListener([answer]() mutable { answer.Set(false); });
    popup->gameObject().SetActive(true);
    StartCoroutine(AwaitAnswer(popup, answer, accepted, canceled));
}

Routine RI_AdsManager::AwaitAnswer(RI_Behaviour* popup, Completion<bool> answer, int accepted, int canceled) {
    Ref<RI_Behaviour> held = popup;
    // The popup hides itself when its advert closes; an advert closed before it paid (or a popup
    // gone some other way) leaves the offer unanswered, which would hold the catch for good: that
    // counts as declined.
    while (!answer.IsDone()) {
        if (!held || !held->gameObject().activeInHierarchy()) {
            Log::Info("RI_AdsManager: the offer closed without a reward");
            answer.Set(false);
            break;
        }
        co_await NextFrame();
    }
    if (!held) co_return;
    held->OnAdSuccessEvent.RemoveListener(accepted);
    held->OnAdCanceledEvent.RemoveListener(canceled);
}
