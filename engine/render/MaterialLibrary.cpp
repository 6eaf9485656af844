/*
 * Turns JSON text into a table of materials and hands them out by name. LoadFile reads the text
 * under a size limit and passes it to LoadText, which checks the outer shape, empties the table
 * and refills it through one EntryReader per entry. Problems inside an entry are logged and turn
 * the result false, but the entry is still stored unless it is not an object. Resolve remembers
 * the names it has warned about, and a reload forgets them.
 */
#include "engine/render/MaterialLibrary.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/serialize/ContentFolder.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Reads the fields of one entry, leaving a target untouched when its field is absent. The strings
// are held by reference, so a reader must not outlive the loop step that made it.
struct EntryReader {
    const std::string& origin;
    const std::string& material;
    bool ok = true;

    void Fail(const std::string& field, const char* expected) {
        char line[512];
        std::snprintf(line, sizeof line, "%s: material '%s' field '%s': expected %s", origin.c_str(),
                      material.c_str(), field.c_str(), expected);
        Log::Error(line);
        ok = false;
    }
    void ReadColor(const Json& entry, const char* field, Color& out) {
        if (!entry.contains(field)) return;
        // A const Json must not be indexed with a missing key, hence the contains test first.
        const Json& value = entry[field];
        if (value.is_string() && Color::FromHex(value.get<std::string>(), out)) return;
        if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
            bool numbers = true;
            // get<float> throws on a non-number, so the components are all checked before the
            // first is converted. [1, 0, 0] then becomes opaque red, as a missing alpha counts as
            // 1.
            for (const Json& c : value) numbers = numbers && c.is_number();
            if (numbers) {
                out = Color{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                            value.size() == 4 ? value[3].get<float>() : 1.f};
                return;
            }
        }
        Fail(field, "a colour \"#RRGGBB[AA]\" or [r, g, b(, a)]");
    }
    void ReadFloat(const Json& entry, const char* field, float& out) {
        if (!entry.contains(field)) return;
        if (entry[field].is_number())
            out = entry[field].get<float>();
        else
            Fail(field, "a number");
    }
    void ReadBool(const Json& entry, const char* field, bool& out) {
        if (!entry.contains(field)) return;
        if (entry[field].is_boolean())
            out = entry[field].get<bool>();
        else
            Fail(field, "true or false");
    }
    void ReadTexture(const Json& entry, ProceduralTexture& out) {
        if (!entry.contains("texture")) return;
        const Json& value = entry["texture"];
        if (value.is_string())
            if (auto parsed = ParseProceduralTexture(value.get<std::string>())) {
                out = *parsed;
                return;
            }
        Fail("texture", "one of none, wood, plaster, concrete, grass, metal, tiles, brick, checker");
    }
    void RejectUnknownFields(const Json& entry) {
        static const char* known[] = {"color",        "color2",     "emission", "texture",
                                      "textureScale", "smoothness", "unlit"};
        for (const auto& [key, value] : entry.items()) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (!found) Fail(key, "no such field");
        }
    }
};

}  // namespace

std::string MaterialLibrary::DefaultPath() { return ContentFolder::Path("render/materials.json"); }

bool MaterialLibrary::LoadFile(const std::string& path) {
    std::string text;
    if (std::string error; !ReadTextFile(path, text, kMaxFileBytes, error)) {
        Log::Error(path + ": " + error + "; the material table is not loaded");
        return false;
    }
    return LoadText(text, path);
}

bool MaterialLibrary::LoadText(const std::string& text, const std::string& origin) {
    const Json root = Json::parse(text, nullptr, false);
    // With exceptions off, a syntax error gives a discarded value. Testing before the clear below
    // leaves the previous table in place when the text is malformed.
    if (root.is_discarded() || !root.is_object() || !root.contains("materials") ||
        !root["materials"].is_object()) {
        Log::Error(origin + ": expected an object with a \"materials\" object");
        return false;
    }
    // This destroys the stored materials, so pointers and references into the table from before a
    // reload dangle afterwards.
    materials_.clear();
    warned_.clear();
    bool allGood = true;
    for (const auto& [name, entry] : root["materials"].items()) {
        EntryReader reader{origin, name};
        if (!entry.is_object()) {
            reader.Fail("(entry)", "an object");
            allGood = false;
            continue;
        }
        Material material{name};
        reader.RejectUnknownFields(entry);
        reader.ReadColor(entry, "color", material.color);
        reader.ReadColor(entry, "color2", material.color2);
        reader.ReadColor(entry, "emission", material.emission);
        reader.ReadTexture(entry, material.texture);
        reader.ReadFloat(entry, "textureScale", material.textureScale);
        reader.ReadFloat(entry, "smoothness", material.smoothness);
        reader.ReadBool(entry, "unlit", material.unlit);
        allGood = allGood && reader.ok;
        materials_[name] = std::move(material);  // a bad field keeps its default; the rest still counts
    }
    // False here means some entry had a problem although the table was replaced; the earlier false
    // means it was not touched.
    return allGood;
}

void MaterialLibrary::Add(Material material) {
    std::string name = material.name;
    // Replaces a material of the same name. unordered_map does not move its elements, so pointers
    // from Find survive an Add and see the new values.
    materials_[name] = std::move(material);
}

const Material* MaterialLibrary::Find(const std::string& name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
}

const Material& MaterialLibrary::Resolve(const std::string& name, const std::string& requester) {
    if (const Material* found = Find(name)) return *found;
    // insert reports true just for a name not yet in the set. An empty name gets the fallback
    // silently.
    if (!name.empty() && warned_.insert(name).second)
        Log::Warning(requester + ": unknown material '" + name + "'; drawing it in the default grey");
    return fallback_;
}

}  // namespace engine
