/*
 * Runs a small dialog asking for a rating; only Rate opens the link. Offer shows it directly for a
 * player's request, or sets pending_, which Update turns into Show once gameBusy stops reporting
 * true.
 */
#include "src/services/ReviewPrompt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/StoreReview.h"
#include "src/core/GameLinks.h"
#include "src/core/UiKeys.h"

using namespace engine;

void ReviewPrompt::Awake() {
    if (instance && instance != this) {
        // A duplicate goes with its whole root, the same level that is kept across scene loads.
        Object::Destroy(&transform().root().gameObject());
        return;
    }
    instance = this;
    Object::DontDestroyOnLoad(transform().root().gameObject());
    if (dialog) dialog->SetActive(false);
    StoreReview::SetPresenter([] {
        if (instance) instance->Offer(false);
    });
    UiKeys::Register("review_rate", this, [this](GameObject*) { Rate(); });
    UiKeys::Register("review_notnow", this, [this](GameObject*) { NotNow(); });
}

void ReviewPrompt::OnDestroy() {
    // A duplicate's end must not remove the presenter of the surviving instance.
    if (instance != this) return;
    UiKeys::UnregisterAll(this);
    StoreReview::SetPresenter(nullptr);
    instance = nullptr;
}

void ReviewPrompt::Offer(bool playerAsked) {
    if (!dialog || isShown()) return;
    if (playerAsked) {
        Show();
        return;
    }
    if (offeredByTheGame_) return;
    // Set when the offer is made, not when it is seen, so later game offers are dropped even while
    // the first still waits.
    offeredByTheGame_ = true;
    pending_ = true;
}

void ReviewPrompt::Update() {
    // An unset gameBusy counts as not busy.
    if (pending_ && !(gameBusy && gameBusy())) Show();
}

void ReviewPrompt::Show() {
    pending_ = false;
    if (!dialog || isShown()) return;
    ++offered_;
    Log::Info("Review prompt shown");
    dialog->SetActive(true);
}

void ReviewPrompt::Rate() {
    if (dialog) dialog->SetActive(false);
    Application::OpenURL(GameLinks::Get().rateUrl);
}

void ReviewPrompt::NotNow() {
    if (dialog) dialog->SetActive(false);
}

bool ReviewPrompt::isShown() const { return dialog && dialog->activeInHierarchy(); }
