/*
 * Reads the windowed game's command line and applies two of its choices, the graphics level and
 * the first scene. Parse only fills in the fields and stops at the first problem, returning its
 * text, or an empty string on success; when an option is repeated, the last one counts.
 * ApplyQuality and LoadFirstScene act on the engine itself, so main calls them later, once the
 * host and the renderer's backend are set up.
 */
#include "app/host/FrontEndOptions.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/SceneManager.h"
#include "engine/render/QualitySettings.h"

namespace frontend {

namespace {

// Signs, spaces and empty text all fail, so callers need no separate check for negative numbers.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ParseInt(const std::string& text, int& out) {
    // Nine digits at most keeps the value to 999999999, which fits a 32-bit int, so atoi can't
    // overflow.
    if (!AllDigits(text) || text.size() > 9) return false;
    out = std::atoi(text.c_str());
    return true;
}

// Splits at the first x, so '1280x720x2' fails because '720x2' isn't all digits. A failure in the
// second half may already have written width.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) && width > 0 && height > 0;
}

}  // namespace

const char* FrontEndOptions::Usage() {
    return "usage: morlatch [options]\n"
           "  --scene NAME|INDEX  first scene: a build index or any scene file of content/scenes (default 0)\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --fullscreen        start full screen (F11 toggles)\n"
           "  --frames N          quit after N frames\n"
           "  --screenshot FILE   save the last frame as a PNG\n"
           "  --seed N            random seed (default: a new one each run)\n"
           "  --prefs DIR         preference folder (default: the user's data folder)\n"
           "  --script FILE       play a scenario script at 60 frames a second, then quit\n"
           "  --content DIR       the content folder\n"
           "  --quality N         graphics level (0 lowest; see content/render/quality.json)\n";
}

std::string FrontEndOptions::Parse(const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& option = words[i];
        if (option == "--help" || option == "-h") return "help";
        if (option == "--fullscreen") {
            fullscreen = true;
            continue;
        }
        static const char* const kValued[] = {"--scene", "--size",  "--frames", "--screenshot",
                                              "--seed",  "--prefs", "--script", "--content", "--quality"};
        // Checked before looking for a value, so an unknown last word is reported as unknown and
        // not as lacking a value.
        if (std::find(std::begin(kValued), std::end(kValued), option) == std::end(kValued))
            return "unknown option " + option;
        if (i + 1 >= words.size()) return "option " + option + " needs a value";
        const std::string& value = words[++i];
        const std::string bad = "bad value '" + value + "' for " + option;
        if (option == "--scene") {
            if (value.empty()) return bad;
            scene = value;
        } else if (option == "--size") {
            if (!ParseSize(value, width, height)) return bad;
        } else if (option == "--frames") {
            if (!ParseInt(value, frames) || frames < 1) return bad;
        } else if (option == "--screenshot") {
            screenshot = value;
        } else if (option == "--seed") {
            if (!AllDigits(value)) return bad;
            seed = std::strtoull(value.c_str(), nullptr, 10);
            // Recorded apart from the seed because every number, 0 included, is a valid one; main
            // falls back to the clock when this is unset.
            seedGiven = true;
        } else if (option == "--prefs") {
            prefs = value;
        } else if (option == "--script") {
            script = value;
        } else if (option == "--content") {
            content = value;
        } else if (option == "--quality") {
            if (!ParseInt(value, quality)) return bad;
        }
    }
    return {};
}

// A negative level leaves the engine's setting alone. --quality can't produce one, since its
// digits-only check refuses a minus sign.
void ApplyQuality(int quality) {
    if (quality >= 0) engine::QualitySettings::SetQualityLevel(quality);
}

// Text made only of digits is a build index and anything else a scene name: '2' loads by index,
// '2b' by name. Empty text loads index 0.
bool LoadFirstScene(const std::string& scene) {
    if (scene.empty()) return engine::SceneManager::LoadSceneNow(0);
    if (AllDigits(scene)) return engine::SceneManager::LoadSceneNow(std::atoi(scene.c_str()));
    return engine::SceneManager::LoadSceneNow(scene);
}

}  // namespace frontend
