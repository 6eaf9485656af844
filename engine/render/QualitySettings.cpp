/*
 * Keeps the graphics levels and the index of the chosen one in static state shared by all callers.
 * The getters and the setter first go through EnsureLoaded, which tries the default JSON file once
 * and falls back to a built-in table. A load parses into a local list and replaces the shared one
 * only when every entry has passed, so after a load levels_ is non-empty and level_ is a valid
 * index into it.
 */
#include "engine/render/QualitySettings.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/math/Mathf.h"
#include "engine/serialize/ContentFolder.h"

namespace engine {

namespace {

std::vector<QualityLevel> BuiltInLevels() {
    return {{"Very Low", 0.5f, 1, 0.25f},
            {"Low", 0.75f, 2, 0.5f},
            {"Medium", 1.f, 4, 0.75f},
            {"High", 1.f, 6, 1.f},
            {"Ultra", 1.f, 8, 1.f}};
}
// Index into BuiltInLevels, here Medium; it must move along if a row is added before that one.
constexpr int kBuiltInDefault = 2;

}  // namespace

std::string QualitySettings::DefaultPath() { return ContentFolder::Path("render/quality.json"); }

void QualitySettings::EnsureLoaded() {
    if (loaded_) return;
    // Set before the attempt, so a bad file is tried and logged once, not on every call. The
    // fallback below is needed when the file cannot be read, since LoadFile then returns false
    // without filling levels_; after a bad text LoadText has already filled it.
    loaded_ = true;
    if (!LoadFile(DefaultPath())) UseBuiltInLevels();
}

void QualitySettings::UseBuiltInLevels() {
    levels_ = BuiltInLevels();
    level_ = kBuiltInDefault;
    loaded_ = true;
}

bool QualitySettings::LoadFile(const std::string& path) {
    std::string text;
    if (std::string error; !ReadTextFile(path, text, kMaxFileBytes, error)) {
        Log::Error(path + ": " + error + "; using the built-in quality levels");
        return false;
    }
    return LoadText(text, path);
}

bool QualitySettings::LoadText(const std::string& text, const std::string& origin) {
    using Json = nlohmann::json;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check catches.
    const Json root = Json::parse(text, nullptr, false);
    auto fail = [&](const std::string& what) {
        Log::Error(origin + ": " + what + "; using the built-in quality levels");
        UseBuiltInLevels();
        return false;
    };
    if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
    if (!root.contains("levels") || !root["levels"].is_array() || root["levels"].empty())
        return fail("\"levels\" must be a non-empty list");
    std::vector<QualityLevel> levels;
    for (size_t i = 0; i < root["levels"].size(); ++i) {
        const Json& entry = root["levels"][i];
        char where[64];
        std::snprintf(where, sizeof where, "level %zu", i);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
            return fail(std::string(where) + " needs a \"name\"");
        QualityLevel level;
        level.name = entry["name"].get<std::string>();
        if (entry.contains("renderScale")) {
            if (!entry["renderScale"].is_number())
                return fail(std::string(where) + " field 'renderScale': expected a number");
            // Numbers out of range are clamped, not rejected: 0.1 becomes 0.25 and 3 becomes 1. A
            // missing field keeps the default from QualityLevel.
            level.renderScale = Mathf::Clamp(entry["renderScale"].get<float>(), 0.25f, 1.f);
        }
        if (entry.contains("pixelLightCount")) {
            if (!entry["pixelLightCount"].is_number_integer())
                return fail(std::string(where) + " field 'pixelLightCount': expected an integer");
            level.pixelLightCount = Mathf::Clamp(entry["pixelLightCount"].get<int>(), 0, kMaxLights);
        }
        if (entry.contains("particleBudget")) {
            if (!entry["particleBudget"].is_number())
                return fail(std::string(where) + " field 'particleBudget': expected a number");
            level.particleBudget = Mathf::Clamp01(entry["particleBudget"].get<float>());
        }
        levels.push_back(level);
    }
    // Without a "default" the last level is chosen; a given one is clamped, so 9 in a list of
    // three selects index 2.
    int defaultLevel = static_cast<int>(levels.size()) - 1;
    if (root.contains("default")) {
        if (!root["default"].is_number_integer()) return fail("\"default\" must be an integer");
        defaultLevel = Mathf::Clamp(root["default"].get<int>(), 0, static_cast<int>(levels.size()) - 1);
    }
    levels_ = std::move(levels);
    level_ = defaultLevel;
    loaded_ = true;
    return true;
}

int QualitySettings::GetQualityLevel() {
    EnsureLoaded();
    return level_;
}

void QualitySettings::SetQualityLevel(int level) {
    EnsureLoaded();
    const int clamped = Mathf::Clamp(level, 0, static_cast<int>(levels_.size()) - 1);
    if (clamped != level) {
        char line[128];
        std::snprintf(line, sizeof line, "QualitySettings: no level %d; using %d", level, clamped);
        Log::Warning(line);
    }
    level_ = clamped;
}

const QualityLevel& QualitySettings::current() {
    EnsureLoaded();
    // Needs no bounds check while level_ stays clamped to the list. The reference points into
    // levels_, so it must not be kept across another load.
    return levels_[static_cast<size_t>(level_)];
}

const std::vector<QualityLevel>& QualitySettings::levels() {
    EnsureLoaded();
    return levels_;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityLevel& level : levels()) out.push_back(level.name);
    return out;
}

}  // namespace engine
