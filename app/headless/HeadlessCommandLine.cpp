/*
 * Reads command-line words into the host's settings, the run's length and the choice of scene.
 * Parse goes from left to right and stops at the first problem, leaving the options before it
 * applied. A later option overrides an earlier one, which lets a caller put a script's words first
 * and the command line after them. RunFrames belongs after Parse, because the step it divides by
 * may be given after --seconds.
 */
#include "app/headless/HeadlessCommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/core/ScenarioCommands.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr int kMaxScreenSide = 16384;

// The digit check comes first because strtoull would take leading spaces and a sign, turning -1
// into a huge number. strtoull reports overflow only through errno and doesn't clear it on
// success, hence the reset: 18446744073709551616, one past the 64-bit range, is refused.
bool ParseSeed(const std::string& text, uint64_t& out) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    errno = 0;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return errno != ERANGE;
}

// %g leaves out trailing zeros, so a limit reads 0.001 and not 0.001000 in a message.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

const char* HeadlessCommandLine::Usage() {
    return "usage: morlatch-headless [options]\n"
           "  --seed N             random seed (default 1)\n"
           "  --dt SECONDS         fixed frame step, 0.001 to 1/3 (default 1/60)\n"
           "  --seconds S          run length in seconds, at most 3600\n"
           "  --frames N           run length in frames, at most 216000\n"
           "  --start-scene INDEX  first scene by build index (default 0)\n"
           "  --scene NAME         first scene by name: any scene file of content/scenes\n"
           "  --prefs DIR          preference folder (default: a temporary folder)\n"
           "  --script FILE        scenario script to play\n"
           "  --log-level LEVEL    info, warning or error: the lowest level printed (default info)\n"
           "  --content DIR        the content folder (default: the source tree's content/)\n"
           "  --screen WxH         screen size in pixels (default 1280x720)\n"
           "  --locale LOCALES     the system locales the game sees, most preferred first: es_ES.UTF-8 or\n"
           "                       ja,pt-BR (default: none, so English)\n"
           "  --desktop-input      keyboard and mouse are the default input, as on the desktop (default: touch)\n"
           "Without a script the run lasts --frames/--seconds (one frame when neither is given); with one,\n"
           "it lasts until the script ends, and --frames/--seconds is the most it may take.\n"
           "A script's first line may hold more options: '# args: --start-scene 2'; the command line wins\n"
           "(a --content folder written there is relative to the script's folder).\n";
}

std::string HeadlessCommandLine::Parse(const std::vector<std::string>& words) {
    using C = ScenarioCommands;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& option = words[i];
        if (option == "--help" || option == "-h") return "help";
        if (option == "--desktop-input") {
            host.touchIsDefault = false;
            continue;
        }
        static const char* const kOptions[] = {"--seed",    "--dt",      "--seconds", "--frames", "--start-scene",
                                               "--scene",   "--prefs",   "--script",  "--log-level",
                                               "--content", "--screen",  "--locale"};
        if (std::find(std::begin(kOptions), std::end(kOptions), option) == std::end(kOptions))
            return "unknown option " + option;
        if (i + 1 >= words.size()) return "option " + option + " needs a value";
        // The word after an option is its value whatever it looks like, so '--scene --dt' asks for
        // a scene named --dt.
        const std::string& value = words[++i];
        const std::string bad = "bad value '" + value + "' for " + option;
        if (option == "--seed") {
            if (!ParseSeed(value, host.seed)) return bad + " (a whole number, not negative)";
        } else if (option == "--dt") {
            if (!C::ParseFloat(value, C::kMinDeltaTime, Time::maximumDeltaTime, host.deltaTime))
                return bad + " (a step from " + Number(C::kMinDeltaTime) + " to " + Number(Time::maximumDeltaTime) +
                       " s)";
        } else if (option == "--seconds") {
            if (!C::ParseFloat(value, 0.f, C::kMaxSeconds, runSeconds))
                return bad + " (0 to " + Number(C::kMaxSeconds) + " s)";
            // --seconds and --frames replace each other, and the last one given counts. RunFrames
            // looks at the seconds first, so --frames has to reset them or an earlier --seconds
            // would still win.
            runFrames = -1;
        } else if (option == "--frames") {
            if (!C::ParseInt(value, 0, C::kMaxFrames, runFrames))
                return bad + " (0 to " + std::to_string(C::kMaxFrames) + ")";
            runSeconds = -1.f;
        } else if (option == "--start-scene") {
            if (!C::ParseInt(value, 0, 9999, startScene)) return bad + " (a build index)";
            // A scene name takes precedence over the index when the run starts, so a later
            // --start-scene has to clear an earlier name to have any effect.
            sceneName.clear();
        } else if (option == "--scene") {
            if (value.empty()) return bad;
            sceneName = value;
        } else if (option == "--prefs") {
            host.prefsFolder = value;
        } else if (option == "--script") {
            scriptPath = value;
        } else if (option == "--log-level") {
            if (value == "info") host.printLevel = LogLevel::Info;
            else if (value == "warning") host.printLevel = LogLevel::Warning;
            else if (value == "error") host.printLevel = LogLevel::Error;
            else return bad + " (info, warning or error)";
        } else if (option == "--content") {
            contentFolder = value;
        } else if (option == "--screen") {
            const size_t x = value.find('x');
            // Both sides are read into locals first, so a bad height doesn't leave the host with
            // only its width changed.
            int width = 0, height = 0;
            if (x == std::string::npos || !C::ParseInt(value.substr(0, x), 1, kMaxScreenSide, width) ||
                !C::ParseInt(value.substr(x + 1), 1, kMaxScreenSide, height))
                return bad + " (WxH, each side 1 to " + std::to_string(kMaxScreenSide) + " pixels)";
            host.screenWidth = width;
            host.screenHeight = height;
        } else if (option == "--locale") {
            // A list like the browser's, most preferred first: "ja_JP,es_ES".
            host.systemLocales.clear();
            // Without another comma, find returns npos and min turns it into the end of the text.
            // Empty entries are skipped: 'ja,,pt-BR' gives ja and pt-BR. After the last entry
            // start is one past the size, which ends the loop, and an empty value leaves the list
            // empty.
            for (size_t start = 0; start <= value.size();) {
                const size_t comma = std::min(value.find(',', start), value.size());
                if (comma > start) host.systemLocales.push_back(value.substr(start, comma - start));
                start = comma + 1;
            }
        }
    }
    return {};
}

// Zero seconds counts as given; only the negative default falls through to the frame count, which
// is itself -1 when unset.
int HeadlessCommandLine::RunFrames() const {
    if (runSeconds >= 0.f) return ScenarioCommands::FramesFor(runSeconds, host.deltaTime);
    return runFrames;
}

}  // namespace engine
