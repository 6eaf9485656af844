/*
 * Reads navigation settings from JSON, checks them and writes them back out. The small readers
 * share one convention: a missing key succeeds and keeps the current value, while a wrong type
 * returns false with a message. FromJson chains them over a default-constructed object and hands
 * it over only when everything has passed. ToJson supplies the text that the scene hash includes.
 */
#include "engine/navigation/NavSettings.h"

namespace engine {
namespace {

using Json = nlohmann::json;

bool ReadFloat(const Json& json, const char* key, float& out, std::string& error) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_number()) {
        error = std::string("'") + key + "' must be a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

// Only numbers written as integers pass: 6.0 is stored as a floating-point value by the JSON
// library and is refused.
bool ReadInt(const Json& json, const char* key, int& out, std::string& error) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_number_integer()) {
        error = std::string("'") + key + "' must be an integer";
        return false;
    }
    out = it->get<int>();
    return true;
}

// One entry that is not a string rejects the whole list. A valid list replaces the previous names
// instead of adding to them, so an empty list clears them.
bool ReadNames(const Json& json, const char* key, std::vector<std::string>& out, std::string& error) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    bool ok = it->is_array();
    if (ok)
        for (const Json& name : *it) ok = ok && name.is_string();
    if (!ok) {
        error = std::string("'") + key + "' must be a list of names";
        return false;
    }
    out = it->get<std::vector<std::string>>();
    return true;
}

}  // namespace

bool NavSettings::FromJson(const Json& json, NavSettings& out, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object";
        return false;
    }
    NavSettings s;
    // Stands in for a missing "agent" section, so its readers find no keys and keep the defaults.
    // It must live as long as the `agent` reference below.
    const Json none = Json::object();
    const Json& agent = json.contains("agent") ? json["agent"] : none;
    if (!agent.is_object()) {
        error = "'agent' must be an object";
        return false;
    }
    // The chain stops at the first failure, so `error` describes that one and later keys are not
    // examined.
    const bool ok = ReadFloat(agent, "radius", s.agentRadius, error) &&
                    ReadFloat(agent, "height", s.agentHeight, error) &&
                    ReadFloat(agent, "maxClimb", s.agentMaxClimb, error) &&
                    ReadFloat(agent, "maxSlope", s.agentMaxSlope, error) &&
                    ReadFloat(json, "cellSize", s.cellSize, error) &&
                    ReadFloat(json, "cellHeight", s.cellHeight, error) &&
                    ReadFloat(json, "maxEdgeLength", s.maxEdgeLength, error) &&
                    ReadFloat(json, "maxSimplificationError", s.maxSimplificationError, error) &&
                    ReadFloat(json, "minRegionSize", s.minRegionSize, error) &&
                    ReadFloat(json, "mergeRegionSize", s.mergeRegionSize, error) &&
                    ReadInt(json, "maxVerticesPerPolygon", s.maxVerticesPerPolygon, error) &&
                    ReadFloat(json, "detailSampleDistance", s.detailSampleDistance, error) &&
                    ReadFloat(json, "detailSampleMaxError", s.detailSampleMaxError, error) &&
                    ReadFloat(json, "linkSnapDistance", s.linkSnapDistance, error) &&
                    ReadNames(json, "linkComponents", s.linkComponents, error) &&
                    ReadNames(json, "ignoreComponents", s.ignoreComponents, error) &&
                    ReadNames(json, "ignoreLayers", s.ignoreLayers, error) &&
                    ReadNames(json, "scenes", s.scenes, error);
    if (!ok) return false;
    // A radius of zero is allowed, unlike a zero height or cell size.
    if (s.cellSize <= 0.f || s.cellHeight <= 0.f || s.agentRadius < 0.f || s.agentHeight <= 0.f) {
        error = "cell sizes and the agent height must be positive";
        return false;
    }
    if (s.maxVerticesPerPolygon < 3 || s.maxVerticesPerPolygon > 6) {
        error = "'maxVerticesPerPolygon' must be between 3 and 6";
        return false;
    }
    // Assigned only here, so a failed read leaves the caller's settings untouched.
    out = std::move(s);
    return true;
}

// Leaves out `scenes`, so adding a scene to that list does not make existing bakes stale. The
// other settings that FromJson reads are written, and a change to one of them changes the hash. A
// new setting that affects the mesh has to be added here as well.
nlohmann::json NavSettings::ToJson() const {
    return Json{{"agent", {{"radius", agentRadius}, {"height", agentHeight}, {"maxClimb", agentMaxClimb},
                           {"maxSlope", agentMaxSlope}}},
                {"cellSize", cellSize},
                {"cellHeight", cellHeight},
                {"maxEdgeLength", maxEdgeLength},
                {"maxSimplificationError", maxSimplificationError},
                {"minRegionSize", minRegionSize},
                {"mergeRegionSize", mergeRegionSize},
                {"maxVerticesPerPolygon", maxVerticesPerPolygon},
                {"detailSampleDistance", detailSampleDistance},
                {"detailSampleMaxError", detailSampleMaxError},
                {"linkSnapDistance", linkSnapDistance},
                {"linkComponents", linkComponents},
                {"ignoreComponents", ignoreComponents},
                {"ignoreLayers", ignoreLayers}};
}

}  // namespace engine
