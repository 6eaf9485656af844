/*
 * Plays the part of an ad network with a card built from a prefab. Load answers immediately
 * through the event callbacks, Show puts up the card and starts the countdown, and Tick runs it
 * down, then removes the card and reports the reward and the closing. Tick must be called
 * regularly or the card never closes.
 */
#include "src/services/HouseAdProvider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/ui/Text.h"

using namespace engine;

HouseAdProvider::~HouseAdProvider() {
    if (card_) Object::Destroy(&card_->gameObject());
}

void HouseAdProvider::Load(AdKind kind) {
    // App-open adverts are never filled here; other kinds count as loaded at once, as there is
    // nothing to fetch.
    if (kind == AdKind::AppOpen)
        Report(events_.loadFailed, kind, "no fill");
    else
        Report(events_.loaded, kind);
}

void HouseAdProvider::Show(AdKind kind, const std::string&) {
    if (!IsReady(kind)) {
        Report(events_.openFailed, kind, kind == AdKind::AppOpen ? "no fill" : "an advert is showing");
        return;
    }
    GameObject* root = Instantiate(kCardPrefab);
    HouseAdCard* card = root ? root->GetComponentInChildren<HouseAdCard>() : nullptr;
    if (!card) {
        if (root) Object::Destroy(root);
        Report(events_.openFailed, kind, std::string("no card in prefab ") + kCardPrefab);
        return;
    }
    Object::DontDestroyOnLoad(*root);
    card_ = card;
    kind_ = kind;
    left_ = seconds;
    if (card->message) card->message->text = LocalizationManager::GetTranslation(kMessageTerm);
    ShowSecondsLeft();
    Report(events_.opened, kind);
}

void HouseAdProvider::ShowSecondsLeft() {
    if (!card_ || !card_->countdownText) return;
    // Rounding up shows 4.2 seconds as 5 and 0.3 as 1, so 0 appears only when the time is up.
    const int whole = static_cast<int>(std::ceil(std::max(left_, 0.f)));
    card_->countdownText->text =
        LocalizationManager::GetTranslation(kCountdownTerm, {{"0", std::to_string(whole)}});
}

void HouseAdProvider::Tick(float dt) {
    if (!card_) return;
    left_ -= dt;
    ShowSecondsLeft();
    if (left_ > 0.f) return;
    Object::Destroy(&card_->transform().root().gameObject());
    // Cleared before the reports, so their handlers run when the provider no longer holds the
    // dying card.
    card_ = nullptr;
    Report(events_.earned, kind_);
    Report(events_.closed, kind_);
}
