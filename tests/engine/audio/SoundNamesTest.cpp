// Every sound group, playlist and bus the game names (in its code and in its scene data) must be in
// the sound bank. Adding a sound to the game without its recipe fails here, not as a silent warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundBank.h"
#include "engine/serialize/ContentFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Use {
    // The place is only for the failure message: a source path, or a scene file followed by the
    // field name in brackets.
    std::string name, where;
};

struct Uses {
    std::vector<Use> groups, playlists, buses;
};

// A file that cannot be opened gives an empty string, so the scan finds no names in it.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Literal names passed to the audio manager's calls in C++ sources.
void ScanSource(const fs::path& path, Uses& uses) {
    // Capture 1 is the call and capture 2 the name. Only a string literal as the first argument is
    // seen; a name held in a variable is passed over. This is plain text matching, so a call
    // inside a comment counts too. A new playing function has to be added to this list.
    static const std::regex group(
        R"re(\b(PlaySound|PlaySound3DAtVector|PlaySound3DAtTransform|PlaySound3DFollowTransform|StopAllOfSound|FadeOutAllOfSound|IsSoundGroupPlaying|GroupVolume)\s*\(\s*"([^"]*)")re");
    static const std::regex playlist(R"re(\b(StartPlaylist|ChangePlaylist)\s*\(\s*"([^"]*)")re");
    static const std::regex bus(R"re(\b(StopBus|PauseBus|UnpauseBus|SetBusVolume|BusVolume)\s*\(\s*"([^"]*)")re");
    // The regex iterators point into this string, so it needs a name and must outlive the loop
    // below.
    const std::string text = ReadAll(path);
    const std::string where = path.string();
    for (auto [re, list] : {std::pair{&group, &uses.groups}, std::pair{&playlist, &uses.playlists}, std::pair{&bus, &uses.buses}})
        for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it)
            list->push_back({(*it)[2].str(), where});
}

// Scene and prefab fields that hold a sound group or a playlist name.
void ScanJson(const nlohmann::json& json, const std::string& where, Uses& uses) {
    // Keys match exactly and at any depth. A new scene field that holds a sound name goes
    // unchecked until it is listed here.
    static const std::set<std::string> groupFields = {
        "openSoundClip", "closeSoundClip", "tryOpenSoundClip", "collisionSound", "ambient_sound_name", "soundName",
        "sound", "stepSound", "soundGroup"};
    if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            // An empty string means no sound was chosen, so it is not reported as a missing name.
            if (it->is_string() && !it->get<std::string>().empty()) {
                if (groupFields.count(it.key())) uses.groups.push_back({it->get<std::string>(), where + " (" + it.key() + ")"});
                if (it.key() == "playlistName") uses.playlists.push_back({it->get<std::string>(), where + " (playlistName)"});
            }
            // Recurses into each value whatever its key; strings, numbers and other plain values
            // match neither branch and end the descent.
            ScanJson(*it, where, uses);
        }
    } else if (json.is_array()) {
        for (const auto& item : json) ScanJson(item, where, uses);
    }
}

Uses ScanGame() {
    Uses uses;
    const fs::path content = ContentFolder::Root();
    // The sources are expected beside the content folder; if they are not there, only scenes and
    // prefabs are scanned.
    const fs::path src = content.parent_path() / "src";
    // With an error code the directory walks do not throw; an error simply ends the walk in
    // progress.
    std::error_code ec;
    if (fs::exists(src))
        for (fs::recursive_directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".cpp" || it->path().extension() == ".h") ScanSource(it->path(), uses);
    for (const char* folder : {"scenes", "prefabs"}) {
        if (!fs::exists(content / folder)) continue;
        for (fs::recursive_directory_iterator it(content / folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() != ".json") continue;
            // The last argument turns exceptions off, so malformed JSON comes back as a discarded
            // value and the file is skipped.
            const auto json = nlohmann::json::parse(ReadAll(it->path()), nullptr, false);
            if (!json.is_discarded()) ScanJson(json, ContentFolder::Display(it->path().string()), uses);
        }
    }
    return uses;
}

TEST(SoundNamesTest, EverySoundTheGameNamesIsInTheBank) {
    SoundBank bank;
    std::vector<std::string> errors;
    ASSERT_TRUE(bank.LoadFolder(ContentFolder::Path("sounds"), errors)) << (errors.empty() ? "" : errors[0]);
    const Uses uses = ScanGame();
    // Non-fatal, so one run lists each missing name together with the place that uses it.
    for (const Use& use : uses.groups) EXPECT_NE(bank.FindGroup(use.name), nullptr) << "sound group \"" << use.name << "\" used in " << use.where;
    for (const Use& use : uses.playlists) EXPECT_NE(bank.FindPlaylist(use.name), nullptr) << "playlist \"" << use.name << "\" used in " << use.where;
    for (const Use& use : uses.buses) EXPECT_NE(bank.FindBus(use.name), nullptr) << "bus \"" << use.name << "\" used in " << use.where;
}

// The scanner itself: it must see the calls and fields it is meant to check.
TEST(SoundNamesTest, ScannerFindsCallsAndSceneFields) {
    const fs::path file = fs::temp_directory_path() / ("morlatch_scan_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".cpp");
    // The samples vary on purpose: a space after the bracket, a call chained on another call, and
    // two calls of different kinds on one line.
    std::ofstream(file) << "audio.PlaySound3DAtVector( \"grass_step\", feet, speed);\n"
                           "AudioManager::Get().PlaySound(\"click_button\");\n"
                           "music.ChangePlaylist(\"Chase\", true); audio.StopBus(\"ZOV\");\n";
    Uses uses;
    ScanSource(file, uses);
    fs::remove(file);
    // Fatal, since the lines below index the list. Names arrive in the order they stand in the
    // text.
    ASSERT_EQ(uses.groups.size(), 2u);
    EXPECT_EQ(uses.groups[0].name, "grass_step");
    EXPECT_EQ(uses.groups[1].name, "click_button");
    ASSERT_EQ(uses.playlists.size(), 1u);
    EXPECT_EQ(uses.playlists[0].name, "Chase");
    ASSERT_EQ(uses.buses.size(), 1u);

    Uses scene;
    ScanJson(nlohmann::json::parse(R"({"objects": [{"components": [{"type": "Door", "openSoundClip": "door_open",
        "closeSoundClip": ""}, {"type": "GamePlayController", "playlistName": "Barrio"}]}]})"), "scene.json", scene);
    // Just one group: the empty closing sound is skipped, and "type" is not a listed field.
    ASSERT_EQ(scene.groups.size(), 1u);
    EXPECT_EQ(scene.groups[0].name, "door_open");
    ASSERT_EQ(scene.playlists.size(), 1u);
    EXPECT_EQ(scene.playlists[0].name, "Barrio");
}

}  // namespace
