#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// The options of the windowed front ends. The desktop reads them from its command line; the
// browser build from the page address (?scene=render_test&seed=3 reads as --scene render_test
// --seed 3).
struct FrontEndOptions {
    std::string scene;  // a build index or a scene name; "" = build index 0
    int width = 1280, height = 720;
    bool fullscreen = false;
    int frames = -1;         // quit after this many frames (-1: when the player quits)
    std::string screenshot;  // save the last frame drawn here as a PNG
    uint64_t seed = 0;
    bool seedGiven = false;  // without --seed every run draws differently
    std::string prefs;       // preference folder ("" = the user's data folder)
    std::string script;      // scenario script played at the fixed step, then quit
    std::string content;     // content folder ("" = the build's own)
    int quality = -1;        // graphics level (-1: the game's stored choice or the table's default)

    // "" on success, else what is wrong ("help" for --help).
    std::string Parse(const std::vector<std::string>& words);
    static const char* Usage();
};

// Sets the graphics level the options ask for, if any.
void ApplyQuality(int quality);

// Loads the first scene: a build index when `scene` is all digits, else a scene name.
bool LoadFirstScene(const std::string& scene);

}  // namespace frontend
