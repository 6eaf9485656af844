#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/serialize/JsonFile.h"

namespace engine {

namespace {

constexpr const char* kShapeNames[] = {
    "Rect",   "RoundedRect", "Circle",  "Ring",      "Triangle", "Arrow",  "Cross",       "Check",
    "Plus",   "Pause",       "Play",    "Hand",      "Eye",      "EyeClosed", "Person",   "PersonCrouch",
    "Drop",   "Target",      "Video",   "Lightbulb", "Radar",    "Exclamation", "Gear",   "Lock",
    "Key",    "Map",         "Star",
};
static_assert(std::size(kShapeNames) == static_cast<size_t>(SpriteShape::Count), "one name per shape");

using Library = std::map<std::string, SpriteInfo, std::less<>>;

Library BuiltIns() {
    using S = SpriteShape;
    const SpriteInfo list[] = {
        {"rect", S::Rect, {64, 64}, 0.f, 0.f},
        {"rounded_rect", S::RoundedRect, {128, 64}, 0.25f, 0.f},
        {"circle", S::Circle, {64, 64}, 0.f, 0.f},
        {"ring", S::Ring, {64, 64}, 0.2f, 0.f},
        {"triangle", S::Triangle, {64, 64}, 0.f, 0.f},
        {"arrow", S::Arrow, {64, 64}, 0.f, 0.f},
        {"arrow_left", S::Arrow, {64, 64}, 0.f, 180.f},
        {"arrow_up", S::Arrow, {64, 64}, 0.f, 90.f},
        {"arrow_down", S::Arrow, {64, 64}, 0.f, 270.f},
        {"cross", S::Cross, {64, 64}, 0.15f, 0.f},
        {"close", S::Cross, {48, 48}, 0.15f, 0.f},
        {"check", S::Check, {64, 64}, 0.15f, 0.f},
        {"plus", S::Plus, {64, 64}, 0.15f, 0.f},
        {"pause", S::Pause, {96, 96}, 0.f, 0.f},
        {"play", S::Play, {96, 96}, 0.f, 0.f},
        {"hand", S::Hand, {128, 128}, 0.f, 0.f},
        {"interact", S::Hand, {128, 128}, 0.f, 0.f},
        {"eye", S::Eye, {128, 128}, 0.f, 0.f},
        {"hide", S::Eye, {128, 128}, 0.f, 0.f},
        {"eye_closed", S::EyeClosed, {128, 128}, 0.f, 0.f},
        {"unhide", S::EyeClosed, {128, 128}, 0.f, 0.f},
        {"stand", S::Person, {128, 128}, 0.f, 0.f},
        {"crouch", S::PersonCrouch, {128, 128}, 0.f, 0.f},
        {"drop", S::Drop, {128, 128}, 0.f, 0.f},
        {"shoot_gun", S::Target, {128, 128}, 0.f, 0.f},
        {"shoot_slingshot", S::Target, {128, 128}, 0.f, 45.f},
        {"target", S::Target, {64, 64}, 0.f, 0.f},
        {"video", S::Video, {96, 96}, 0.f, 0.f},
        {"hint", S::Lightbulb, {96, 96}, 0.f, 0.f},
        {"radar", S::Radar, {96, 96}, 0.f, 0.f},
        {"alert", S::Exclamation, {64, 64}, 0.f, 0.f},
        {"settings", S::Gear, {96, 96}, 0.f, 0.f},
        {"lock", S::Lock, {64, 64}, 0.f, 0.f},
        {"key", S::Key, {64, 64}, 0.f, 0.f},
        {"map", S::Map, {96, 96}, 0.f, 0.f},
        {"star", S::Star, {64, 64}, 0.f, 0.f},
        {"joystick_base", S::Ring, {256, 256}, 0.08f, 0.f},
        {"joystick_knob", S::Circle, {112, 112}, 0.f, 0.f},
        {"loader_ring", S::Ring, {160, 160}, 0.18f, 0.f},
    };
    Library library;
    for (const SpriteInfo& sprite : list) library[sprite.name] = sprite;
    return library;
}

Library& library() {
    static Library l = BuiltIns();
    return l;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads one sprite entry; appends "file: sprite 'name' field: problem" lines to `errors`.
SpriteInfo ParseSprite(const std::string& name, const nlohmann::json& entry, const std::string& file,
                       std::string& errors) {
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
            const auto shape = value.is_string() ? ParseSpriteShape(value.get<std::string>()) : std::nullopt;
            if (shape) sprite.shape = *shape;
            else fail(key, "unknown shape " + Log::Quote(value.is_string() ? value.get<std::string>() : value.dump()));
        } else if (key == "size") {
            if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number() &&
                value[0].get<float>() > 0.f && value[1].get<float>() > 0.f)
                sprite.nativeSize = {value[0].get<float>(), value[1].get<float>()};
            else fail(key, "expected two positive numbers");
        } else if (key == "parameter" || key == "rotation") {
            if (value.is_number()) (key == "parameter" ? sprite.parameter : sprite.rotation) = value.get<float>();
            else fail(key, "expected a number");
        } else {
            fail(key, "unknown field");
        }
    }
    if (!entry.contains("shape")) fail("shape", "missing");
    return sprite;
}

}  // namespace

const char* ToString(SpriteShape shape) {
    const auto index = static_cast<size_t>(shape);
    return index < std::size(kShapeNames) ? kShapeNames[index] : "Rect";
}

std::optional<SpriteShape> ParseSpriteShape(std::string_view name) {
    for (size_t i = 0; i < std::size(kShapeNames); ++i)
        if (EqualsIgnoringCase(name, kShapeNames[i])) return static_cast<SpriteShape>(i);
    return std::nullopt;
}

const SpriteInfo* SpriteLibrary::Find(std::string_view name) {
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
    std::string text, error;
    if (!ReadTextFile(path, text, kMaxFileBytes, error)) return {false, path + ": " + error + "\n", 0};
    return LoadText(text, path);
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
    if (!errors.empty()) return {false, errors, 0};
    for (SpriteInfo& sprite : parsed) Register(std::move(sprite));
    return {true, {}, static_cast<int>(parsed.size())};
}

void SpriteLibrary::Reset() { library() = BuiltIns(); }

}  // namespace engine
