#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ScenarioCommands.h"

namespace engine {

// One command line of a scenario script.
struct ScenarioLine {
    int line = 0;        // 1-based line number in the file
    std::string name;    // the command ("wait", "expect-log"...)
    ScenarioArgs args;   // its words and text
    std::string source;  // the line as written, trimmed (for messages)
};

// The text form of scenario scripts: one command per line, blank lines and lines starting with '#'
// ignored. The first line may name the options the script runs with:
//
//     # args: --start-scene 2 --seed 5
//
// which morlatch-headless reads before its own command line (options given there win).
class ScenarioScript {
public:
    static constexpr size_t kMaxFileBytes = 1024 * 1024;  // a script is a page of commands
    // False with `error` and `errorLine` for a line that cannot be split (an open quote).
    static bool Parse(std::string_view text, std::vector<ScenarioLine>& lines, std::string& error,
                      int& errorLine);
    // The words after "# args:" on the first line (none without such a line), split as command lines
    // are; false with `error` ("1: unclosed quote") when they cannot be split.
    static bool HeaderArguments(std::string_view text, std::vector<std::string>& words, std::string& error);
};

}  // namespace engine
