/*
 * Fetches a JSON object of settings over HTTP, copies its usable values into public fields and
 * hands translation records to LocalizationManager. Create builds the single instance and starts
 * the request; the answer reaches OnFetched, which has ApplyRemoteSettings read it and then writes
 * an accepted body to the data folder. Until a remote answer is applied the fields hold the values
 * from Settings, and a failed fetch leaves them as they are.
 */
#include "src/services/RemoteConfigManager.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/net/Http.h"

using namespace engine;
namespace fs = std::filesystem;
using json = nlohmann::json;

RemoteConfigManager* RemoteConfigManager::Create(Settings settings) {
    // Deletes an earlier instance first, so pointers kept from a previous Create are no longer
    // valid.
    Destroy();
    instance = new RemoteConfigManager(std::move(settings));
    instance->Config();
    return instance;
}

void RemoteConfigManager::Destroy() {
    delete instance;
    instance = nullptr;
}

RemoteConfigManager::RemoteConfigManager(Settings settings) : settings_(std::move(settings)) {
    keys = settings_.keys;
    livesAmount = settings_.livesAmount;
    extraLife_WaitTime = settings_.extraLife_WaitTime;
}

void RemoteConfigManager::Config() {
    if (settings_.endpoint.empty()) {
        // An empty endpoint takes the path of a failed fetch: only the cached or default log line
        // follows.
        OnFetched(false, "");
        return;
    }
    fetching_ = true;
    Http::Send({"GET", settings_.endpoint, "", "", settings_.timeoutSeconds},
               [this, alive = std::weak_ptr<int>(alive_)](const HttpResponse& response) {
                   // The answer may come after Destroy. The manager's end releases alive_, the
                   // weak pointer expires, and the handler leaves before it touches this.
                   if (alive.expired()) return;
                   fetching_ = false;
                   if (!response.ok())
                       Log::Warning("Remote configuration not loaded (" +
                                    (response.error.empty() ? "status " + std::to_string(response.status)
                                                            : response.error) +
                                    ")");
                   OnFetched(response.ok(), response.body);
               });
}

void RemoteConfigManager::OnFetched(bool ok, const std::string& body) {
    if (!ok) {
        std::error_code ec;
        // With an error_code, a file system error does not throw and counts as no cached answer.
        const bool cached = fs::exists(fs::path(settings_.folder) / kCacheFile, ec);
        ApplyRemoteSettings(cached ? Origin::Cached : Origin::Default);
        return;
    }
    // A body that is not a JSON object is not written, so the file of an earlier run survives it.
    if (!ApplyRemoteSettings(Origin::Remote, body)) return;
    const fs::path path = fs::path(settings_.folder) / kCacheFile;
    std::ofstream out(path, std::ios::trunc);
    out << body;
    if (!out) Log::Warning("Remote configuration answer not kept: " + Log::Quote(path.string()));
}

bool RemoteConfigManager::ApplyRemoteSettings(Origin origin, const std::string& text) {
    if (origin == Origin::Default) {
        Log::Info("No settings loaded this session; using default values.");
        return true;
    }
    if (origin == Origin::Cached) {
        Log::Info("No settings loaded this session; using cached values from a previous session.");
        return true;
    }
    // The last argument turns exceptions off: bad text gives a discarded value, tested next.
    const json config = json::parse(text, nullptr, false);
    if (config.is_discarded() || !config.is_object()) {
        Log::Warning("The remote configuration is not a JSON object; keeping the current values");
        return false;
    }
    Log::Info("New settings loaded this session; update values accordingly.");
    for (const std::string& key : keys) {
        auto it = config.find(key);
        // The empty record has no id, so UpdateTermFromJson logs it and changes no term.
        if (it == config.end()) UpdateTermFromJson("{}");
        else if (it->is_string()) UpdateTermFromJson(it->get<std::string>());
        else if (it->is_object()) UpdateTermFromJson(it->dump());
        else Log::Warning("The remote configuration key \"" + key + "\" is not a translation record; skipped");
    }
    // For lives_amount, with range 0..10 and fallback 2: 0 gives 0, 11 gives 2 with a warning, 5.0
    // is not an integer and gives 2 with a warning, and a missing key gives 2 silently.
    auto readInt = [&](const char* key, int min, int max, int fallback) {
        auto it = config.find(key);
        if (it == config.end()) return fallback;
        if (!it->is_number_integer()) {
            Log::Warning(std::string("The remote configuration key \"") + key + "\" is not a whole number; using " +
                         std::to_string(fallback));
            return fallback;
        }
        // Compared as long long before narrowing: 4294967298 is refused here, while a 32-bit int
        // would have turned it into 2.
        const long long value = it->get<long long>();
        if (value < min || value > max) {
            Log::Warning(std::string("The remote configuration key \"") + key + "\" = " + std::to_string(value) +
                         " is outside " + std::to_string(min) + ".." + std::to_string(max) + "; using " +
                         std::to_string(fallback));
            return fallback;
        }
        return static_cast<int>(value);
    };
    // The fallback is the constant, not the value from Settings, so an accepted answer without
    // this key still replaces the designed number.
    livesAmount = readInt("lives_amount", kMinLives, kMaxLives, kDefaultLives);
    extraLife_WaitTime = readInt("extralife_waittime", kMinWaitTime, kMaxWaitTime, kDefaultWaitTime);
    auto id = config.find("assignmentId");
    if (id != config.end() && id->is_string()) assignmentId = id->get<std::string>();
    return true;
}

bool RemoteConfigManager::UpdateTermFromJson(const std::string& text) {
    Log::Info("JSON = " + Log::Quote(text));
    const json record = json::parse(text, nullptr, false);
    if (!record.is_object() || !record.contains("id") || !record["id"].is_string()) return false;
    const std::string term = record["id"].get<std::string>();
    if (!LocalizationManager::HasTerm(term)) return false;
    static const char* codes[] = {"en", "es", "ru", "pt", "de", "zh", "fr"};
    LocalizationManager::Translations translations;
    const auto& languages = LocalizationManager::languages();
    // Codes and languages pair up by index, so languages() must keep the order of codes. A
    // language without a text in the record is left out of the map.
    for (size_t i = 0; i < 7 && i < languages.size(); ++i) {
        auto it = record.find(codes[i]);
        if (it != record.end() && it->is_string()) translations[languages[i]] = it->get<std::string>();
    }
    return LocalizationManager::SetTermTranslations(term, translations);
}
