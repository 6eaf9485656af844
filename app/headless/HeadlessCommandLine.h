#pragma once
#include <string>
#include <vector>

#include "app/host/HeadlessHost.h"

namespace engine {

// The options of morlatch-headless, read from its command line and from a script's "# args:" line.
struct HeadlessCommandLine {
    HeadlessOptions host;
    int runFrames = -1;       // -1: not given
    float runSeconds = -1.f;  // -1: not given
    int startScene = 0;
    std::string sceneName;
    std::string scriptPath;
    std::string contentFolder;

    // Applies `words` over what is set already; "" on success, "help" for --help, else the problem
    // ("bad value '1e-30' for --dt (a step from 0.001 to 0.1 s)").
    std::string Parse(const std::vector<std::string>& words);
    // The frames the run lasts at most: --frames, or --seconds at the step; -1 when neither is given.
    int RunFrames() const;

    static const char* Usage();
};

}  // namespace engine
