/*
 * Reads the layer file into two places: the names go to the global LayerMask, the ignored pairs
 * into a Table of bit rows. Load returns the file's whole matrix or, after an error, one in which
 * all pairs collide. Project() loads the default path on first use and keeps the result, even that
 * of a failed load, until ForgetProject() drops it.
 */
#include "engine/physics/PhysicsLayers.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"

namespace engine {
namespace {
std::unique_ptr<PhysicsLayers::Table>& ProjectTable() {
    static std::unique_ptr<PhysicsLayers::Table> table;
    return table;
}

// Returns false so that Read can log and leave in one statement; the fallback the message promises
// is made by Load.
bool Fail(const std::string& path, const std::string& why) {
    Log::Error(ContentFolder::Display(path) + ": " + why + "; every layer collides with every other");
    return false;
}

bool Read(const std::string& path, PhysicsLayers::Table& table) {
    nlohmann::json json;
    if (std::string error; !JsonFile::Read(path, json, error, PhysicsLayers::kMaxFileBytes)) return Fail(path, error);
    if (!json.is_object()) return Fail(path, "is not a JSON object");
    const auto layers = json.find("layers");
    if (layers == json.end() || !layers->is_array() || layers->size() != LayerMask::kLayerCount)
        return Fail(path, "\"layers\" must list 32 names (\"\" for an unused slot)");
    for (const auto& name : *layers)
        if (!name.is_string()) return Fail(path, "\"layers\" must hold only strings");
    // The whole list has been checked by now, so a bad one leaves the current names alone. Names
    // must be set before the pairs below, which are looked up by name.
    LayerMask::ResetToDefaults();
    for (int i = 0; i < LayerMask::kLayerCount; ++i) {
        const std::string name = (*layers)[static_cast<size_t>(i)].get<std::string>();
        if (!name.empty() || !LayerMask::LayerToName(i).empty()) LayerMask::SetLayerName(i, name);
    }
    const auto ignore = json.find("ignoreCollisions");
    if (ignore == json.end()) return true;
    if (!ignore->is_array()) return Fail(path, "\"ignoreCollisions\" must be a list of name pairs");
    for (const auto& pair : *ignore) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            return Fail(path, "\"ignoreCollisions\" must be a list of name pairs");
        const int a = LayerMask::NameToLayer(pair[0].get<std::string>());
        const int b = LayerMask::NameToLayer(pair[1].get<std::string>());
        if (a < 0 || b < 0)
            return Fail(path, "\"ignoreCollisions\" names an unknown layer: \"" +
                                  pair[a < 0 ? 0 : 1].get<std::string>() + "\"");
        table.SetCollides(a, b, false);
    }
    return true;
}
}  // namespace

PhysicsLayers::Table::Table() { collides.fill(~std::uint32_t{0}); }

// Reading row a alone is enough because SetCollides writes both rows. Numbers outside the table
// collide, as unlisted pairs do.
bool PhysicsLayers::Table::Collides(int a, int b) const {
    if (a < 0 || b < 0 || a >= LayerMask::kLayerCount || b >= LayerMask::kLayerCount) return true;
    return (collides[static_cast<size_t>(a)] >> b) & 1u;
}

// Keeps the matrix symmetric: SetCollides(8, 10, false) clears bit 10 of row 8 and bit 8 of row
// 10. The range check also keeps the shifts within a row's 32 bits.
void PhysicsLayers::Table::SetCollides(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= LayerMask::kLayerCount || b >= LayerMask::kLayerCount) return;
    const auto set = [collide](std::uint32_t& row, int bit) {
        if (collide)
            row |= (1u << bit);
        else
            row &= ~(1u << bit);
    };
    set(collides[static_cast<size_t>(a)], b);
    set(collides[static_cast<size_t>(b)], a);
}

PhysicsLayers::Table PhysicsLayers::Load(const std::string& path) {
    Table table;
    // Read may have cleared some pairs before it failed, so a fresh table replaces the half-filled
    // one.
    if (!Read(path, table)) return Table();
    return table;
}

const PhysicsLayers::Table& PhysicsLayers::Project() {
    auto& table = ProjectTable();
    if (!table) table = std::make_unique<Table>(Load(DefaultPath()));
    return *table;
}

std::string PhysicsLayers::DefaultPath() { return ContentFolder::Path("tables/layers.json"); }

// Destroys the table, so a reference from an earlier Project() call must not be used afterwards.
void PhysicsLayers::ForgetProject() { ProjectTable().reset(); }

}  // namespace engine
