/*
 * Turns the hints' unlock flags into a small JSON text and back. LoadData copies live records into
 * plain id and 0/1 structs, and ToJson writes those out. Parse goes the other way on a text of
 * unknown quality: it checks the shape step by step and, at the first thing that does not fit,
 * gives up with a reason in the error string and no partial result.
 */
#include "src/hints/HintsSaveData.h"

#include <cstdint>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

// The enum is stored by its number, so renumbering PuzleName changes which puzzle an existing save
// means. A record with only infoUnlocked set becomes info 1, linked 0, location 0.
HintPuzleDataSave::HintPuzleDataSave(const HintPuzleData& data)
    : id(static_cast<int>(data.puzleName)),
      info(data.infoUnlocked ? 1 : 0),
      linked(data.linkedItemUnlocked ? 1 : 0),
      location(data.locationUnlocked ? 1 : 0) {}

HintPuzleItemDataSave::HintPuzleItemDataSave(const HintPuzleItemData& data)
    : id(static_cast<int>(data.puzleItemName)),
      linked(data.linkedPuzleUnlocked ? 1 : 0),
      location(data.locationUnlocked ? 1 : 0) {}

void HintsSaveData::LoadData(const std::vector<HintPuzleItemData>& i, const std::vector<HintPuzleData>& p) {
    // Cleared first, so a second call replaces the lists instead of doubling them.
    items.clear();
    puzles.clear();
    for (const HintPuzleItemData& data : i) items.emplace_back(data);
    for (const HintPuzleData& data : p) puzles.emplace_back(data);
}

std::string HintsSaveData::ToJson() const {
    // The ordered type keeps members in the order they are added, so "puzles" is written before
    // "items" and the same data gives the same text.
    ordered_json root = ordered_json::object();
    root["puzles"] = ordered_json::array();
    for (const HintPuzleDataSave& p : puzles)
        root["puzles"].push_back(
            {{"id", p.id}, {"info", p.info}, {"linked", p.linked}, {"location", p.location}});
    root["items"] = ordered_json::array();
    for (const HintPuzleItemDataSave& i : items)
        root["items"].push_back({{"id", i.id}, {"linked", i.linked}, {"location", i.location}});
    return root.dump();
}

namespace {

// Writes out only on success. The value is read as long long before it is narrowed: 3000000000
// exceeds INT32_MAX (2147483647) and is refused instead of wrapping to a negative id. 1.5 or "1"
// already fails the integer test.
bool ReadInt(const nlohmann::json& element, const char* member, int& out, std::string& error) {
    const auto it = element.find(member);
    if (it == element.end() || !it->is_number_integer()) {
        error = std::string("an element has no whole number '") + member + "'";
        return false;
    }
    const auto value = it->get<long long>();
    if (value < INT32_MIN || value > INT32_MAX) {
        error = std::string("'") + member + "' is out of range";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

const nlohmann::json* List(const nlohmann::json& root, const char* member, std::string& error) {
    const auto it = root.find(member);
    if (it == root.end() || !it->is_array()) {
        error = std::string("no list '") + member + "'";
        return nullptr;
    }
    // Points into root, so it is valid only while root lives.
    return &*it;
}

}  // namespace

std::optional<HintsSaveData> HintsSaveData::Parse(const std::string& text, std::string& error) {
    // The false turns exceptions off; bad text comes back as a discarded value.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "not an object";
        return std::nullopt;
    }
    const nlohmann::json* puzles = List(root, "puzles", error);
    // Skipped when "puzles" failed, so the error names the first list at fault.
    const nlohmann::json* items = puzles ? List(root, "items", error) : nullptr;
    if (!items) return std::nullopt;
    HintsSaveData data;
    for (const nlohmann::json& element : *puzles) {
        HintPuzleDataSave p;
        // ReadInt needs an object, so the type test must come first.
        if (!element.is_object() || !ReadInt(element, "id", p.id, error) ||
            !ReadInt(element, "info", p.info, error) || !ReadInt(element, "linked", p.linked, error) ||
            !ReadInt(element, "location", p.location, error)) {
            // Keeps the more exact reason if ReadInt has set one.
            if (error.empty()) error = "a puzzle element is not an object";
            return std::nullopt;
        }
        data.puzles.push_back(p);
    }
    for (const nlohmann::json& element : *items) {
        HintPuzleItemDataSave i;
        if (!element.is_object() || !ReadInt(element, "id", i.id, error) ||
            !ReadInt(element, "linked", i.linked, error) ||
            !ReadInt(element, "location", i.location, error)) {
            if (error.empty()) error = "an item element is not an object";
            return std::nullopt;
        }
        data.items.push_back(i);
    }
    return data;
}
