/*
 * Holds at most one language-change subscription and pushes the translation of the term to the
 * text found on the same object. Enabling subscribes and applies at once, each change applies
 * again, and disabling or destruction unsubscribes.
 */
#include "engine/localization/Localize.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/LocalizedText.h"

namespace engine {

// The listener captures this, so it has to be removed before the object goes away.
Localize::~Localize() { StopListening(); }

LocalizedText* Localize::FindLocalizedText(const GameObject& object) {
    // The text is any component that also implements LocalizedText.
    return object.GetComponent<LocalizedText>();
}

void Localize::SetTerm(const std::string& newTerm) {
    term = newTerm;
    if (isActiveAndEnabled()) Apply();
}

void Localize::Apply() {
    if (term.empty()) return;
    LocalizedText* text = FindLocalizedText(gameObject());
    if (!text) {
        // The flag is not reset here, so repeated language changes log the warning once.
        if (!warnedNoText_) Log::Warning("Localize on '" + name() + "' has no text to show term \"" + term + "\"");
        warnedNoText_ = true;
        return;
    }
    text->SetLocalizedText(LocalizationManager::GetTranslation(term));
}

void Localize::OnEnable() {
    // Id 0 means not subscribed, which keeps a second enable from adding another listener.
    if (listenerId_ == 0) listenerId_ = LocalizationManager::AddLanguageChangedListener([this] { Apply(); });
    Apply();
}

void Localize::OnDisable() { StopListening(); }

void Localize::StopListening() {
    if (listenerId_ == 0) return;
    LocalizationManager::RemoveLanguageChangedListener(listenerId_);
    listenerId_ = 0;
}

}  // namespace engine
