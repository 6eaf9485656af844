// morlatch-validate [--content DIR]: checks every kind of file of the content folder with the game's loaders.
// Prints each error, then a summary with the count; exits 0 when everything loads, 1 on any error, 2 on a
// usage error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/host/ModuleRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serialize/ContentFolder.h"
#include "tools/validate/ContentValidator.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--content" && i + 1 < argc) {
            setenv("MORLATCH_CONTENT_DIR", argv[++i], 1);
        } else {
            std::fprintf(stderr, "usage: morlatch-validate [--content DIR]\n");
            return 2;
        }
    }
    // The modules read some tables as they register (the layer names); a fault there counts too, once.
    std::vector<std::string> startupErrors;
    {
        engine::LogCapture startup;
        engine::RegisterAllModules();
        for (const auto& line : startup.lines())
            if (line.level >= engine::LogLevel::Warning) startupErrors.push_back(line.text);
    }
    engine::ContentValidator::Report report;
    {
        engine::World world;
        report = engine::ContentValidator::Run();
    }
    for (const std::string& error : startupErrors)
        if (std::find(report.errors.begin(), report.errors.end(), error) == report.errors.end())
            report.errors.insert(report.errors.begin(), error);
    for (const std::string& error : report.errors) std::printf("[E] %s\n", error.c_str());
    std::printf("%s: %s\n", engine::ContentFolder::Root().c_str(), report.Summary().c_str());
    return report.ok() ? 0 : 1;
}
