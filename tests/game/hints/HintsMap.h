#pragma once
// The items test map with the hints window the HUD opens, over a preference folder that outlives the
// host, so a second host over the same folder is the game started again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/serialize/SceneLoader.h"
#include "src/hints/HintsWindowController.h"
#include "tests/game/items/ItemsTestMap.h"

class HintsMap : public ItemsTestMap {
protected:
    void SetUp() override {
        prefs = (std::filesystem::path(::testing::TempDir()) / ("hints_prefs_" + std::to_string(++runs)))
                    .string();
        std::filesystem::remove_all(prefs);
        Start();
    }
    void TearDown() override {
        ItemsTestMap::TearDown();
        std::filesystem::remove_all(prefs);
    }

    // The game started (again) over the same preferences; `stored` is written first when given.
    void Start(const std::string& storedHints = "", const std::string& storedMet = "") {
        host.reset();
        engine::HeadlessOptions options;
        options.prefsFolder = prefs;
        host = std::make_unique<engine::HeadlessHost>(options);
        if (!storedHints.empty()) engine::Prefs::SetString(HintsWindowController::hintsSaveKey, storedHints);
        if (!storedMet.empty()) engine::Prefs::SetString(HintsWindowController::hintsMetKey, storedMet);
        ASSERT_TRUE(host->LoadScene("items_test"));
        ASSERT_NE(engine::Instantiate("ui/hints_window"), nullptr);
        host->Step(10);
        ASSERT_NE(HintsWindowController::instance, nullptr);
    }

    HintsWindowController& hints() { return *HintsWindowController::instance; }
    void Run(const std::string& script) {
        const engine::ScriptResult result = host->Run(script);
        ASSERT_TRUE(result.passed()) << result.message;
    }
    std::string Probe(const std::string& name) { return host->Probe(name); }
    int Warnings(const std::string& text) const {
        int count = 0;
        for (const auto& line : host->log())
            if (line.level == engine::LogLevel::Warning && line.text.find(text) != std::string::npos) ++count;
        return count;
    }

    std::string prefs;
    static inline int runs = 0;
};
