/*
 * Shared helpers for the navigation tests: reading fixture scenes, baking them, and giving a test
 * files or a whole content folder of its own. The helpers chain, from a fixture name to JSON, to a
 * bake result, to a NavMesh. TempContent builds on TempFolder and also changes process-wide state,
 * the environment variable and the prefab cache, which it puts back or clears when it ends.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavSettings.h"
#include "engine/navigation/bake/NavBaker.h"
#include "engine/serialize/JsonFile.h"
#include "engine/serialize/PrefabLibrary.h"

namespace navtest {

// Built from the compile-time MORLATCH_CONTENT_DIR, not the environment variable of the same name,
// so fixtures are still found while TempContent redirects the content folder.
inline std::string FixturePath(const std::string& name) {
    return std::string(MORLATCH_CONTENT_DIR) + "/../tests/engine/navigation/fixtures/" + name + ".json";
}

inline nlohmann::json ReadFixture(const std::string& name) {
    nlohmann::json scene;
    std::string error;
    // EXPECT, since ASSERT can't be used in a function that returns a value. After a failed read
    // the test is marked failed but goes on with whatever the scene holds.
    EXPECT_TRUE(engine::JsonFile::Read(FixturePath(name), scene, error)) << error;
    return scene;
}

inline engine::NavBakeResult BakeScene(const nlohmann::json& scene, const engine::NavSettings& settings = {}) {
    engine::NavBakeResult result = engine::NavBaker::Bake(scene, settings, "fixture");
    EXPECT_TRUE(result.ok) << result.error;
    return result;
}

inline std::unique_ptr<engine::NavMesh> BakeFixture(const std::string& name) {
    return std::make_unique<engine::NavMesh>(BakeScene(ReadFixture(name)).data);
}

// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        // The process id keeps parallel test runs apart and the counter keeps folders within one
        // run apart, as in morlatch-nav-4120-0 and morlatch-nav-4120-1.
        path_ = std::filesystem::temp_directory_path() /
                ("morlatch-nav-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code form reports a failed removal instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the caller gets its path. Parent folders must already exist.
        std::ofstream(File(name)) << text;
        return File(name);
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// Points the content folder at a temporary one for the test's lifetime.
class TempContent {
public:
    TempContent() {
        // Copied into a string, because the pointer from getenv may not outlive the setenv below.
        // An unset variable leaves old_ empty, and the destructor then unsets it again.
        if (const char* old = std::getenv("MORLATCH_CONTENT_DIR")) old_ = old;
        std::filesystem::create_directories(folder_.File("prefabs"));
        ::setenv("MORLATCH_CONTENT_DIR", folder_.File("").c_str(), 1);
        engine::PrefabLibrary::Clear();
    }
    ~TempContent() {
        if (old_) ::setenv("MORLATCH_CONTENT_DIR", old_->c_str(), 1); else ::unsetenv("MORLATCH_CONTENT_DIR");
        // Drops prefabs read from the temporary folder, so a later test can't get them from the
        // cache.
        engine::PrefabLibrary::Clear();
    }
    void Prefab(const std::string& name, const nlohmann::json& document) {
        folder_.Write("prefabs/" + name + ".json", document.dump());
        // Without this, a prefab rewritten under the same name could still be served in its former
        // text.
        engine::PrefabLibrary::Clear();
    }
    std::string Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(folder_.File(relative)).parent_path());
        return folder_.Write(relative, text);
    }

private:
    TempFolder folder_;
    std::optional<std::string> old_;
};

}  // namespace navtest
