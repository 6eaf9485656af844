// morlatch-validate [--content DIR]: checks every scene and prefab of the content folder.
// Prints each error, then a summary; exits 0 when everything loads, 1 on errors, 2 on a usage error.
#include <cstdio>
#include <cstdlib>
#include <string>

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
    // Anything the modules log while we build (a warning of a component) is part of the report.
    const int sink = engine::Log::AddSink([](engine::LogLevel level, const std::string& text) {
        std::printf("[%c] %s\n", engine::Log::LevelLetter(level), text.c_str());
    });
    engine::RegisterAllModules();
    engine::ContentValidator::Report report;
    {
        engine::World world;
        report = engine::ContentValidator::Run();
    }
    engine::Log::RemoveSink(sink);
    for (const std::string& error : report.errors) std::printf("%s\n", error.c_str());
    std::printf("%s: %d scenes, %d prefabs, %zu errors\n", engine::ContentFolder::Root().c_str(),
                report.scenes, report.prefabs, report.errors.size());
    return report.ok() ? 0 : 1;
}
