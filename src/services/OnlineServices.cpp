/*
 * Reads the services table and starts analytics and remote configuration from it. Table loads the
 * file, Section picks one part and Field one value, each falling back to something usable, so a
 * broken table still gives a full set of settings. Awake clamps the numbers and creates both
 * managers, Update moves analytics and HTTP along, and OnDestroy takes the managers down.
 * HouseAdSeconds reads the same table and needs no instance.
 */
#include "src/services/OnlineServices.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/platform/Prefs.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AnalyticsService.h"
#include "src/services/RemoteConfigManager.h"

using namespace engine;
using json = nlohmann::json;

namespace {

constexpr size_t kTableCap = 64 * 1024;

// The table, or an empty object (with a warning naming the file) when it cannot be read.
const json& Table() {
    // A static local, so the file is read on first use and kept for the rest of the run: a failure
    // warns once, and later edits to the file are not seen. It also lets Section return references
    // into the table.
    static const json table = [] {
        json read;
        std::string error;
        const std::string path = ContentFolder::Path(OnlineServices::kTable);
        if (!JsonFile::Read(path, read, error, kTableCap) || !read.is_object()) {
            Log::Warning("Services table " + path + ": " + (error.empty() ? "not a JSON object" : error) +
                         "; no online service is used");
            return json::object();
        }
        return read;
    }();
    return table;
}

const json& Section(const char* name) {
    // Static because a reference to it is returned. Looking up a key in it finds nothing, so Field
    // then gives the defaults.
    static const json empty = json::object();
    const auto it = Table().find(name);
    // A section that is absent is allowed and passes without a warning.
    if (it == Table().end()) return empty;
    if (!it->is_object()) {
        Log::Warning(std::string("Services table: '") + name + "' is not an object; its defaults are used");
        return empty;
    }
    return *it;
}

// A field of a section, or its default with a warning naming the field when it has the wrong type.
template <class T>
T Field(const json& section, const char* sectionName, const char* key, T fallback) {
    const auto it = section.find(key);
    if (it == section.end()) return fallback;
    try {
        // A string where a number is due throws and ends in the warning below. A fraction read as
        // an int does not throw but is cut, 20.7 becoming 20.
        return it->get<T>();
    } catch (const json::exception&) {
        Log::Warning(std::string("Services table: '") + sectionName + "." + key + "' has the wrong type; using the default");
        return fallback;
    }
}

}  // namespace

float OnlineServices::HouseAdSeconds() {
    // Gives 5 seconds when nothing is set; 0.2 is raised to 1 and 90 lowered to 30.
    return std::clamp(Field<float>(Section("houseAds"), "houseAds", "seconds", 5.f), 1.f, 30.f);
}

std::string OnlineServices::DataFolder() {
    // Gives an empty folder until the preferences are open, so they must be opened before Awake,
    // which takes the folder for both managers.
    if (!Prefs::IsOpen()) return {};
    return std::filesystem::path(Prefs::FilePath()).parent_path().string();
}

void OnlineServices::Awake() {
    // A second copy removes itself before creating anything. Its OnDestroy then stops at the
    // instance check, so the managers of the first copy stay up.
    if (instance && instance != this) {
        Object::Destroy(&gameObject());
        return;
    }
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
    const std::string folder = DataFolder();

    const json& analytics = Section("analytics");
    AnalyticsService::Settings sink;
    sink.folder = folder;
    sink.endpoint = Field<std::string>(analytics, "analytics", "endpoint", "");
    // A batch of 0 would hold no events, so the smallest is 1.
    sink.batchSize = std::clamp(Field<int>(analytics, "analytics", "batchSize", 20), 1, 500);
    sink.flushSeconds = std::clamp(Field<float>(analytics, "analytics", "flushSeconds", 30.f), 1.f, 3600.f);
    sink.retrySeconds = std::clamp(Field<float>(analytics, "analytics", "retrySeconds", 5.f), 1.f, 3600.f);
    sink.timeoutSeconds = std::clamp(Field<float>(analytics, "analytics", "timeoutSeconds", 10.f), 1.f, 60.f);
    AnalyticsManager::Create(std::make_unique<AnalyticsService>(sink));

    const json& remote = Section("remoteConfig");
    RemoteConfigManager::Settings config;
    config.folder = folder;
    config.endpoint = Field<std::string>(remote, "remoteConfig", "endpoint", "");
    // The upper bound equals the default, so the table can shorten this wait but not lengthen it:
    // 1 stays 1, while 10 becomes 3.
    config.timeoutSeconds = std::clamp(Field<float>(remote, "remoteConfig", "timeoutSeconds", 3.f), 0.5f, 3.f);
    config.keys = Field<std::vector<std::string>>(remote, "remoteConfig", "keys", {});
    config.livesAmount = std::clamp(Field<int>(remote, "remoteConfig", "livesAmount", 2), RemoteConfigManager::kMinLives,
                                    RemoteConfigManager::kMaxLives);
    config.extraLife_WaitTime = std::clamp(Field<int>(remote, "remoteConfig", "extraLife_WaitTime", 3),
                                           RemoteConfigManager::kMinWaitTime, RemoteConfigManager::kMaxWaitTime);
    RemoteConfigManager::Create(config);
}

void OnlineServices::Update() {
    // Real seconds: the queue keeps moving while the game stands still for a pause or an advert.
    if (AnalyticsManager::instance) AnalyticsManager::instance->Update(Time::unscaledDeltaTime);
    Http::Update();
}

void OnlineServices::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    AnalyticsManager::Destroy();
    RemoteConfigManager::Destroy();
}
