/*
 * Keeps one process-wide table of named sprites, seeded with a built-in entry per shape and
 * extended from JSON. Load and LoadContentTable both pass through Read to LoadText, which parses
 * the whole text with ParseSprite and registers the sprites only if no entry had an error. A
 * separate ContentTable record remembers which path was last loaded and the result, and
 * EnsureContentTable compares against it to avoid loading again. Reset returns both to their
 * starting state.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"

namespace engine {

namespace {

// Indexed by the enum's value, so the order must match SpriteShape; the assert below compares only
// the counts and would not notice two names swapped. ToString and ParseSpriteShape both rely on
// it.
constexpr const char* kShapeNames[] = {
    "Rect",   "RoundedRect", "Circle",  "Ring",      "Triangle", "Arrow",  "Cross",       "Check",
    "Plus",   "Pause",       "Play",    "Hand",      "Eye",      "EyeClosed", "Person",   "PersonCrouch",
    "Drop",   "Target",      "Video",   "Lightbulb", "Radar",    "Exclamation", "Gear",   "Lock",
    "Key",    "Map",         "Star",
};
static_assert(std::size(kShapeNames) == static_cast<size_t>(SpriteShape::Count), "one name per shape");

using Library = std::map<std::string, SpriteInfo, std::less<>>;

// Each shape at its natural size, with the parameter that draws it well.
struct ShapeDefault {
    SpriteShape shape;
    Vector2 size;
    float parameter;
};
// Each row carries its own shape, so the order is free here, but a shape listed twice in place of
// another would still pass the count check.
constexpr ShapeDefault kShapeDefaults[] = {
    {SpriteShape::Rect, {64, 64}, 0.f},        {SpriteShape::RoundedRect, {128, 64}, 0.25f},
    {SpriteShape::Circle, {64, 64}, 0.f},      {SpriteShape::Ring, {64, 64}, 0.2f},
    {SpriteShape::Triangle, {64, 64}, 0.f},    {SpriteShape::Arrow, {64, 64}, 0.f},
    {SpriteShape::Cross, {64, 64}, 0.15f},     {SpriteShape::Check, {64, 64}, 0.15f},
    {SpriteShape::Plus, {64, 64}, 0.15f},      {SpriteShape::Pause, {96, 96}, 0.f},
    {SpriteShape::Play, {96, 96}, 0.f},        {SpriteShape::Hand, {128, 128}, 0.f},
    {SpriteShape::Eye, {128, 128}, 0.f},       {SpriteShape::EyeClosed, {128, 128}, 0.f},
    {SpriteShape::Person, {128, 128}, 0.f},    {SpriteShape::PersonCrouch, {128, 128}, 0.f},
    {SpriteShape::Drop, {128, 128}, 0.f},      {SpriteShape::Target, {64, 64}, 0.f},
    {SpriteShape::Video, {96, 96}, 0.f},       {SpriteShape::Lightbulb, {96, 96}, 0.f},
    {SpriteShape::Radar, {96, 96}, 0.f},       {SpriteShape::Exclamation, {64, 64}, 0.f},
    {SpriteShape::Gear, {96, 96}, 0.f},        {SpriteShape::Lock, {64, 64}, 0.f},
    {SpriteShape::Key, {64, 64}, 0.f},         {SpriteShape::Map, {96, 96}, 0.f},
    {SpriteShape::Star, {64, 64}, 0.f},
};
static_assert(std::size(kShapeDefaults) == static_cast<size_t>(SpriteShape::Count), "one default per shape");

// "EyeClosed" -> "eye_closed".
std::string SnakeCase(std::string_view name) {
    std::string text;
    for (char c : name) {
        // The first letter gets no underscore. The cast to unsigned char is needed because the
        // cctype functions are undefined for negative char values.
        if (std::isupper(static_cast<unsigned char>(c)) && !text.empty()) text += '_';
        text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The keys come from the shape names, so renaming an entry in kShapeNames also renames the
// built-in sprite that content and code look up.
Library BuiltIns() {
    Library library;
    for (const ShapeDefault& entry : kShapeDefaults) {
        const std::string name = SnakeCase(ToString(entry.shape));
        library[name] = SpriteInfo{name, entry.shape, entry.size, entry.parameter, 0.f};
    }
    return library;
}

Library& library() {
    // Built on first use, so a Register call made during static initialisation elsewhere still
    // finds the built-in sprites in place.
    static Library l = BuiltIns();
    return l;
}

// The content table last loaded, and how that went.
struct ContentTable {
    // Empty until LoadContentTable has run, and again after Reset.
    std::string path;
    SpriteLibrary::LoadResult result;
};
ContentTable& contentTable() {
    static ContentTable table;
    return table;
}

// Opens `path` but names the file `shownAs` in messages, so errors can show a different form of
// the path.
SpriteLibrary::LoadResult Read(const std::string& path, const std::string& shownAs) {
    std::string text, error;
    if (!ReadTextFile(path, text, SpriteLibrary::kMaxFileBytes, error)) return {false, shownAs + ": " + error + "\n", 0};
    return SpriteLibrary::LoadText(text, shownAs);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads one sprite entry; appends "file: sprite 'name' field: problem" lines to `errors`.
SpriteInfo ParseSprite(const std::string& name, const nlohmann::json& entry, const std::string& file,
                       std::string& errors) {
    // Fields left out keep SpriteInfo's defaults, not those of the shape: an entry with only
    // "shape": "Hand" is 64 by 64, while the built-in hand is 128 by 128.
    SpriteInfo sprite;
    sprite.name = name;
    auto fail = [&](const std::string& field, const std::string& problem) {
        errors += file + ": sprite '" + name + "' field '" + field + "': " + problem + "\n";
    };
    if (!entry.is_object()) {
        errors += file + ": sprite '" + name + "': expected an object\n";
        return sprite;
    }
    for (const auto& [key, value] : entry.items()) {
        if (key == "shape") {
            // Case does not matter but underscores do: "eyeclosed" is accepted, while
            // "eye_closed", the name of the built-in sprite, is not a shape name.
            const auto shape = value.is_string() ? ParseSpriteShape(value.get<std::string>()) : std::nullopt;
            if (shape) sprite.shape = *shape;
            else fail(key, "unknown shape " + Log::Quote(value.is_string() ? value.get<std::string>() : value.dump()));
        } else if (key == "size") {
            // The type checks must come before get<float>, which throws on a value that is not a
            // number.
            if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number() &&
                value[0].get<float>() > 0.f && value[1].get<float>() > 0.f)
                sprite.nativeSize = {value[0].get<float>(), value[1].get<float>()};
            else fail(key, "expected two positive numbers");
        } else if (key == "parameter" || key == "rotation") {
            if (value.is_number()) (key == "parameter" ? sprite.parameter : sprite.rotation) = value.get<float>();
            else fail(key, "expected a number");
        } else {
            // Unknown keys are errors, so a misspelt "rotaton" is reported instead of leaving the
            // rotation at 0.
            fail(key, "unknown field");
        }
    }
    // Only an absent shape is reported here; one with a bad value was already reported in the
    // loop.
    if (!entry.contains("shape")) fail("shape", "missing");
    return sprite;
}

}  // namespace

const char* ToString(SpriteShape shape) {
    const auto index = static_cast<size_t>(shape);
    // Count and values outside the enum fall back to "Rect" instead of reading past the table.
    return index < std::size(kShapeNames) ? kShapeNames[index] : "Rect";
}

std::optional<SpriteShape> ParseSpriteShape(std::string_view name) {
    for (size_t i = 0; i < std::size(kShapeNames); ++i)
        if (EqualsIgnoringCase(name, kShapeNames[i])) return static_cast<SpriteShape>(i);
    return std::nullopt;
}

const SpriteInfo* SpriteLibrary::Find(std::string_view name) {
    // std::less<> lets the map compare a string_view directly, without building a std::string. The
    // pointer returned aims into the map: Register under the same name changes what it shows, and
    // it must not be kept across Reset.
    const auto it = library().find(name);
    return it == library().end() ? nullptr : &it->second;
}

void SpriteLibrary::Register(SpriteInfo sprite) {
    std::string name = sprite.name;
    library()[name] = std::move(sprite);
}

std::vector<std::string> SpriteLibrary::names() {
    std::vector<std::string> out;
    for (const auto& [name, sprite] : library()) out.push_back(name);
    return out;
}

SpriteLibrary::LoadResult SpriteLibrary::Load(const std::string& path) {
    // Adds to the current table without touching the content table record, so a later
    // EnsureContentTable that has to load will drop these sprites through Reset.
    return Read(path, path);
}

SpriteLibrary::LoadResult SpriteLibrary::LoadText(const std::string& text, const std::string& fileName) {
    nlohmann::json root;  // depth-checked: a message below writes a bad value back out
    if (std::string error; !JsonFile::Parse(text, root, error))
        return {false, fileName + ": not valid JSON (" + error + ")\n", 0};
    if (!root.is_object() || !root.contains("sprites") || !root["sprites"].is_object())
        return {false, fileName + ": field 'sprites': expected an object of sprites\n", 0};
    std::string errors;
    std::vector<SpriteInfo> parsed;
    for (const auto& [name, entry] : root["sprites"].items()) parsed.push_back(ParseSprite(name, entry, fileName, errors));
    // Nothing has been registered up to this point, which is what keeps a file with one bad entry
    // from being half applied.
    if (!errors.empty()) return {false, errors, 0};
    for (SpriteInfo& sprite : parsed) Register(std::move(sprite));
    return {true, {}, static_cast<int>(parsed.size())};
}

void SpriteLibrary::Reset() {
    library() = BuiltIns();
    contentTable() = ContentTable{};
}

std::string SpriteLibrary::ContentTablePath() { return ContentFolder::Path("ui/sprites.json"); }

SpriteLibrary::LoadResult SpriteLibrary::LoadContentTable() {
    // Starting from the built-ins keeps sprites of an earlier content folder from lingering; it
    // also drops those added through Register.
    Reset();
    const std::string path = ContentTablePath();
    std::error_code missing;
    LoadResult result;
    // The error_code overload does not throw; a path that cannot be examined counts as absent, and
    // `result` keeps its default of ok with 0 sprites.
    if (std::filesystem::exists(path, missing)) {
        result = Read(path, ContentFolder::Display(path));
        // Logs each line on its own: "a\nb\n" gives "a" and "b", then stops as start reaches the
        // size, 4. A last line without a newline is logged as well.
        for (size_t start = 0, end; start < result.error.size(); start = end + 1) {
            end = result.error.find('\n', start);
            if (end == std::string::npos) end = result.error.size();
            Log::Warning("Sprites: " + result.error.substr(start, end - start));
        }
    }
    // Recorded even when the file is absent or has errors, so EnsureContentTable does not read it
    // and log the same warnings on each call.
    contentTable() = ContentTable{path, result};
    return result;
}

const SpriteLibrary::LoadResult& SpriteLibrary::EnsureContentTable() {
    // Only the path is compared, so edits to the same file go unnoticed until LoadContentTable or
    // Reset is called.
    if (contentTable().path != ContentTablePath()) LoadContentTable();
    return contentTable().result;
}

}  // namespace engine
