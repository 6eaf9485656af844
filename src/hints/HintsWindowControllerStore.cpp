// The hints window's stored records: the unlocked hints ("hints_data") and what the player has come
// across ("hints_met").
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "src/hints/HintsSaveData.h"
#include "src/hints/HintsWindowController.h"

using namespace engine;

// With no stored key the records keep the state they already have.
void HintsWindowController::LoadHintsFromDisk() {
    if (!Prefs::HasKey(hintsSaveKey)) return;
    std::string error;
    const std::optional<HintsSaveData> stored = HintsSaveData::Parse(Prefs::GetString(hintsSaveKey), error);
    if (!stored) {
        // Checked whole before anything is applied: a damaged record unlocks nothing rather than part.
        Log::Warning(std::string("The stored hints (") + hintsSaveKey + ") cannot be read: " + error +
                     "; starting with none unlocked");
        return;
    }
    for (const HintPuzleItemDataSave& element : stored->items) {
        HintPuzleItemData* record = GetHintPuzleItemByName(static_cast<PuzleItemName>(element.id));
        // Entries are matched by id rather than position, so the lists may be reordered; an id
        // without a record is skipped.
        if (!record) continue;
        // Exactly 1 means unlocked, and any other number reads as locked.
        record->linkedPuzleUnlocked = element.linked == 1;
        record->locationUnlocked = element.location == 1;
        // An unlocked hint implies the item was met, so it is listed even if "hints_met" lacks it.
        // The flag is only raised here, as in LoadMetFromDisk, so neither load can undo the
        // other's result.
        record->met = record->met || record->linkedPuzleUnlocked || record->locationUnlocked;
    }
    for (const HintPuzleDataSave& element : stored->puzles) {
        Log::Info("Try get puzzle with ID=" + std::to_string(element.id));
        HintPuzleData* record = GetHintPuzleByName(static_cast<PuzleName>(element.id));
        if (!record) continue;
        record->infoUnlocked = element.info == 1;
        record->linkedItemUnlocked = element.linked == 1;
        record->locationUnlocked = element.location == 1;
        record->met =
            record->met || record->infoUnlocked || record->linkedItemUnlocked || record->locationUnlocked;
    }
    Log::Info("Hints Loaded from disk");
}

// Writes the complete state of both lists each time, replacing the previous value.
void HintsWindowController::SaveHintsToDisk() const {
    HintsSaveData data;
    data.LoadData(hintPuzleItems, hintPuzles);
    Prefs::SetString(hintsSaveKey, data.ToJson());
}

void HintsWindowController::LoadMetFromDisk() {
    if (!Prefs::HasKey(hintsMetKey)) return;
    // The false argument turns off exceptions: malformed text yields a discarded value, which
    // fails is_object() below and leaves the met flags untouched.
    const nlohmann::json root = nlohmann::json::parse(Prefs::GetString(hintsMetKey), nullptr, false);
    // A missing or non-array member gives an empty list, and elements that are not integers are
    // dropped: [3, "x", 5] yields 3 and 5.
    const auto ids = [&root](const char* member) {
        std::vector<int> out;
        if (!root.is_object() || !root.contains(member) || !root[member].is_array()) return out;
        for (const nlohmann::json& id : root[member])
            if (id.is_number_integer()) out.push_back(id.get<int>());
        return out;
    };
    if (!root.is_object()) {
        Log::Warning(std::string("The stored hint progress (") + hintsMetKey +
                     ") cannot be read; the lists start empty");
        return;
    }
    for (int id : ids("items"))
        if (HintPuzleItemData* record = GetHintPuzleItemByName(static_cast<PuzleItemName>(id)))
            record->met = true;
    for (int id : ids("puzles"))
        if (HintPuzleData* record = GetHintPuzleByName(static_cast<PuzleName>(id))) record->met = true;
}

// Both members start as explicit arrays, so with nothing met the text still holds two empty lists
// instead of nulls. Ids are stored as the enums' integer values, so renumbering those enums would
// make old saves point at other records.
void HintsWindowController::SaveMetToDisk() const {
    nlohmann::json root = {{"items", nlohmann::json::array()}, {"puzles", nlohmann::json::array()}};
    for (const HintPuzleItemData& record : hintPuzleItems)
        if (record.met) root["items"].push_back(static_cast<int>(record.puzleItemName));
    for (const HintPuzleData& record : hintPuzles)
        if (record.met) root["puzles"].push_back(static_cast<int>(record.puzleName));
    Prefs::SetString(hintsMetKey, root.dump());
}
