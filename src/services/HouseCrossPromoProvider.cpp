/*
 * Turns a JSON table into notices and shows one at a time on a card made from a prefab.
 * LoadNotices builds the list a provider is constructed with; Prepare then marks an identifier,
 * IsReady reports marked ones, and Show fills a fresh card with translated text and the address to
 * open. The static CrossPromoCard::shown ties the two classes together: the card sets it on waking
 * and clears it when destroyed, and Show does nothing while it is set.
 */
#include "src/services/HouseCrossPromoProvider.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/platform/Application.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/ui/Text.h"
#include "src/core/UiKeys.h"

using namespace engine;

void CrossPromoCard::Awake() {
    shown = this;
    UiKeys::Register("crosspromo_open", this, [this](GameObject*) { Open(); });
    UiKeys::Register("crosspromo_close", this, [this](GameObject*) { Close(); });
}

void CrossPromoCard::OnDestroy() {
    // The handlers registered in Awake capture this, so they have to go before the card does.
    UiKeys::UnregisterAll(this);
    // Another card may have taken the slot since, so a card clears the pointer just when it still
    // names itself.
    if (shown == this) shown = nullptr;
}

void CrossPromoCard::Open() {
    Application::OpenURL(url);
    Close();
}

// The card may sit on a child of the prefab, so the whole hierarchy goes, not just this object.
void CrossPromoCard::Close() { Object::Destroy(&transform().root().gameObject()); }

std::vector<HouseCrossPromoProvider::Notice> HouseCrossPromoProvider::LoadNotices(const std::string& path) {
    const std::string file = path.empty() ? ContentFolder::Path(kTable) : path;
    std::vector<Notice> notices;
    nlohmann::json json;
    std::string error;
    if (!JsonFile::Read(file, json, error, 64 * 1024) || !json.is_object() || !json.contains("notices") ||
        !json["notices"].is_array()) {
        Log::Warning("Cross-promotion table " + file + ": " + (error.empty() ? "no 'notices' list" : error));
        return notices;
    }
    // Counts skipped entries too, so the warning gives the position in the table: with entry 0
    // broken, a broken second entry is still notices[1].
    int index = 0;
    for (const nlohmann::json& entry : json["notices"]) {
        Notice notice;
        // False for a missing key, a value that is not a string, or an empty string, so "url": ""
        // makes the entry incomplete.
        auto text = [&](const char* key, std::string& out) {
            if (!entry.is_object() || !entry.contains(key) || !entry[key].is_string()) return false;
            out = entry[key].get<std::string>();
            return !out.empty();
        };
        const bool complete = text("identifier", notice.identifier) && text("titleTerm", notice.titleTerm) &&
                              text("textTerm", notice.textTerm) && text("url", notice.url);
        if (!complete || !Application::IsOpenableUrl(notice.url)) {
            Log::Warning("Cross-promotion table " + file + ": notices[" + std::to_string(index) +
                         "] needs identifier, titleTerm, textTerm and an http(s) url; skipped");
        } else {
            notices.push_back(std::move(notice));
        }
        ++index;
    }
    return notices;
}

// With duplicate identifiers the first in the table wins. The pointer goes into notices_, so it
// holds while that vector is unchanged.
const HouseCrossPromoProvider::Notice* HouseCrossPromoProvider::Find(const std::string& identifier) const {
    for (const Notice& notice : notices_)
        if (notice.identifier == identifier) return &notice;
    return nullptr;
}

void HouseCrossPromoProvider::Prepare(const std::string& identifier) {
    if (Find(identifier) && std::find(prepared_.begin(), prepared_.end(), identifier) == prepared_.end())
        prepared_.push_back(identifier);
}

bool HouseCrossPromoProvider::IsReady(const std::string& identifier) const {
    return Find(identifier) && std::find(prepared_.begin(), prepared_.end(), identifier) != prepared_.end();
}

void HouseCrossPromoProvider::Show(const std::string& identifier) {
    const Notice* notice = Find(identifier);
    if (!notice || CrossPromoCard::shown) return;
    GameObject* root = Instantiate(kCardPrefab);
    CrossPromoCard* card = root ? root->GetComponentInChildren<CrossPromoCard>() : nullptr;
    if (!card) {
        // An instance without a card would have nothing to close it, so it is removed here.
        if (root) Object::Destroy(root);
        Log::Warning(std::string("Cross-promotion: no card in prefab ") + kCardPrefab);
        return;
    }
    card->url = notice->url;
    if (card->title) card->title->text = LocalizationManager::GetTranslation(notice->titleTerm);
    if (card->message) card->message->text = LocalizationManager::GetTranslation(notice->textTerm);
}
